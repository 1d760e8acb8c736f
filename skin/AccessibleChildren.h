#pragma once
// The made-up children of one accessible interface (see AccessibleLeaf), each registered with
// Qt once and found again by a key of the parent's choosing (a place in a list, a row and a
// column), so that a client asking twice gets the same child. They are unregistered with the
// parent's interface.

#include <QAccessible>

#include <map>
#include <optional>

template <class Key>
class AccessibleChildren {
public:
    AccessibleChildren() = default;
    AccessibleChildren(const AccessibleChildren&) = delete;
    AccessibleChildren& operator=(const AccessibleChildren&) = delete;
    ~AccessibleChildren()
    {
        for (const auto& [key, id] : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The child for `key`, made by `make()` (a new interface) the first time it is asked for.
    template <class Make>
    QAccessibleInterface* get(const Key& key, Make make)
    {
        QAccessible::Id& id = ids_[key];
        if (!id)
            id = QAccessible::registerAccessibleInterface(make());
        return QAccessible::accessibleInterface(id);
    }

    // The key of a child made here; none for any other interface.
    std::optional<Key> keyOf(const QAccessibleInterface* child) const
    {
        if (child)
            for (const auto& [key, id] : ids_)
                if (QAccessible::accessibleInterface(id) == child)
                    return key;
        return std::nullopt;
    }

private:
    std::map<Key, QAccessible::Id> ids_;
};
