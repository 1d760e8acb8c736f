/*
 * Exposes an open skinned menu window to assistive technology. menuFactory gives each
 * TbsSkinPopupWindow a PopupMenuAccessible, whose children are MenuItemAccessible leaves, one per
 * entry in the window's item list, cached by index. Each leaf holds only the popup and its index
 * and reads the item afresh on every call, reporting text, rectangle, role and state from the
 * item's entry. A press clicks the item by index after the request has been answered.
 */
#include "MenuAccessible.h"

#include "AccessibleChildren.h"
#include "AccessibleLeaf.h"
#include "SkinMenuEntry.h"
#include "TbsSkinMenuItem.h"
#include "TbsSkinPopupWindow.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace {

// One item of an open menu window, by its place among the window's items (fixed while the
// window is open; scrolling only changes which of them are shown).
class MenuItemAccessible : public PressableAccessibleLeaf {
public:
    MenuItemAccessible(TbsSkinPopupWindow* popup, int index) : PressableAccessibleLeaf(popup), index_(index) {}

    bool isValid() const override { return item() != nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const TbsSkinMenuItem* i = item();
        // Separators carry no text at all.
        if (!i || i->Entry->isSeparator())
            return {};
        if (t == QAccessible::Name)
            return i->Entry->displayCaption();
        if (t == QAccessible::Accelerator)
            return i->Entry->ShortCut.toString(QKeySequence::NativeText);
        return {};
    }
    QRect rect() const override
    {
        const TbsSkinMenuItem* i = item();
        return i ? onScreen(popup(), i->ItemRect.toQRect()) : QRect();
    }
    QAccessible::Role role() const override
    {
        const TbsSkinMenuItem* i = item();
        return i && i->Entry->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const TbsSkinMenuItem* i = item();
        if (!i)
            return s;
        const SkinMenuEntry& entry = *i->Entry;
        s.invisible = !popup()->isVisible();
        // Scrolled out of a window taller than the work area.
        s.offscreen = !i->Visible;
        if (entry.isSeparator())
            return s;
        s.disabled = !entry.Enabled;
        // Only enabled entries are focusable; focus and selection both follow the highlighted
        // item.
        s.focusable = entry.Enabled;
        s.focused = i->Active;
        s.selected = i->Active;
        // A radio item is checkable even while unchecked, and a plain entry only while it is
        // checked.
        s.checkable = entry.Checked || entry.RadioItem;
        s.checked = entry.Checked;
        // An entry with sub-items opens a submenu: it reads as expanded while that submenu is down
        // and as collapsed otherwise.
        s.hasPopup = !entry.Items.empty();
        s.expanded = i->Down;
        s.collapsed = s.hasPopup && !i->Down;
        return s;
    }

protected:
    bool canPress() const override
    {
        const TbsSkinMenuItem* i = item();
        // Disabled entries and separators offer no press action.
        return i && i->Entry->Enabled && !i->Entry->isSeparator();
    }
    void press() override
    {
        // Answered first: a command closes the menu and may end the window.
        SkinAccessible::runAfterAnswer(popup(), [popup = QPointer<TbsSkinPopupWindow>(popup()), index = index_] {
            // Nothing happens if the window has been destroyed or closed by the time this runs.
            if (popup && popup->isOpen())
                popup->clickItem(index);
        });
    }
    QStringList pressKeys() const override
    {
        const TbsSkinMenuItem* i = item();
        if (!i || i->Entry->ShortCut.isEmpty())
            return {};
        return {i->Entry->ShortCut.toString(QKeySequence::NativeText)};
    }

private:
    TbsSkinPopupWindow* popup() const { return static_cast<TbsSkinPopupWindow*>(owner()); }
    const TbsSkinMenuItem* item() const
    {
        const TbsSkinPopupWindow* p = popup();
        // Out-of-range indexes, negative ones included, give no item, which makes the interface
        // invalid.
        if (!p || index_ < 0 || size_t(index_) >= p->Items().size())
            return nullptr;
        return p->Items()[size_t(index_)].get();
    }

    int index_;
};

// One open menu window: the items it holds, in order, the highlighted one the focused child.
class PopupMenuAccessible : public QAccessibleWidget {
public:
    explicit PopupMenuAccessible(TbsSkinPopupWindow* popup) : QAccessibleWidget(popup, QAccessible::PopupMenu) {}

    QString text(QAccessible::Text t) const override
    {
        // A submenu is named by the item that opened it.
        if (t == QAccessible::Name && popup()->Entry())
            return popup()->Entry()->displayCaption();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(popup()->Items().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Cached per index, so repeated requests for the same index give the same interface.
        return items_.get(index, [&] { return new MenuItemAccessible(popup(), index); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::optional<int> index = items_.keyOf(child);
        // A cached index past the current item count is no longer a child.
        return index && *index < childCount() ? *index : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint at = popup()->mapFromGlobal(QPoint(x, y));
        // The screen point is mapped into the window, and items scrolled out of view are skipped.
        for (int i = 0; i < childCount(); ++i)
            if (const TbsSkinMenuItem& item = *popup()->Items()[size_t(i)]; item.Visible && item.ItemRect.toQRect().contains(at))
                return child(i);
        return nullptr;
    }
    // An active index outside the items gives no child, through child()'s range check.
    QAccessibleInterface* focusChild() const override { return child(popup()->ActiveIndex()); }

private:
    TbsSkinPopupWindow* popup() const { return static_cast<TbsSkinPopupWindow*>(widget()); }

    mutable AccessibleChildren<int> items_;
};

QAccessibleInterface* menuFactory(const QString& className, QObject* object)
{
    // Answers only when asked with the TbsSkinPopupWindow class name and the object really is one.
    if (className == QLatin1String("TbsSkinPopupWindow"))
        if (auto* popup = qobject_cast<TbsSkinPopupWindow*>(object))
            return new PopupMenuAccessible(popup);
    return nullptr;
}

}

namespace MenuAccessible {

void install() { SkinAccessible::installFactory(menuFactory); }

}
