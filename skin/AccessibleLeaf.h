#pragma once
// A made-up child for assistive technology: something a widget draws itself (a button inside
// an edit, a caption button, a cell, a menu item) and that is no widget of its own. It has no
// object and no children; it belongs to the widget that draws it, whose interface is its
// parent, and it is valid only while that widget lives. A pressable leaf offers one "Press"
// action, run after the request that asked for it has been answered (see runAfterAnswer).

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

class AccessibleLeaf : public QAccessibleInterface {
public:
    explicit AccessibleLeaf(QWidget* owner) : owner_(owner) {}

    bool isValid() const override { return owner_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // The widget that draws the leaf; null once it is gone.
    QWidget* owner() const { return owner_.data(); }
    // A rectangle in `widget`'s coordinates on the screen, as interfaces report places.
    static QRect onScreen(const QWidget* widget, const QRect& local);

private:
    QPointer<QWidget> owner_;
};

class PressableAccessibleLeaf : public AccessibleLeaf, public QAccessibleActionInterface {
public:
    using AccessibleLeaf::AccessibleLeaf;

    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

protected:
    // Whether the press action is offered now.
    virtual bool canPress() const { return isValid(); }
    // Does what a click does. Called only when canPress(); defers what it runs itself.
    virtual void press() = 0;
    // The keys that do the same as a press.
    virtual QStringList pressKeys() const { return {}; }
};

namespace SkinAccessible {

// Runs `action` once the event loop comes round again, if `context` still lives: a click may
// open a modal dialog, end the window or start a report run, and the client that asked must
// have its answer first.
void runAfterAnswer(QObject* context, std::function<void()> action);

// Installs an interface factory; a factory installed before is not installed again.
void installFactory(QAccessible::InterfaceFactory factory);

}
