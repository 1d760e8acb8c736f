/*
 * Implements the leaf's window and screen placement, the single press action of a pressable leaf,
 * and the helpers that defer an action and install a factory once.
 */
#include "AccessibleLeaf.h"

#include <QMutex>
#include <QTimer>
#include <QWindow>

#include <vector>

QWindow* AccessibleLeaf::window() const
{
    // The window handle of the owner's top-level widget, or null once the owner is destroyed.
    return owner_ ? owner_->window()->windowHandle() : nullptr;
}

QRect AccessibleLeaf::onScreen(const QWidget* widget, const QRect& local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

void* PressableAccessibleLeaf::interface_cast(QAccessible::InterfaceType type)
{
    // Only the action interface is offered; every other type gets nullptr.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList PressableAccessibleLeaf::actionNames() const
{
    return canPress() ? QStringList{pressAction()} : QStringList();
}

void PressableAccessibleLeaf::doAction(const QString& actionName)
{
    // canPress is checked again here because state may change between listing the action and
    // running it.
    if (actionName == pressAction() && canPress())
        press();
}

QStringList PressableAccessibleLeaf::keyBindingsForAction(const QString& actionName) const
{
    return actionName == pressAction() ? pressKeys() : QStringList();
}

namespace SkinAccessible {

void runAfterAnswer(QObject* context, std::function<void()> action)
{
    // Because the timer has a context, the action is dropped if `context` is destroyed before it
    // fires.
    QTimer::singleShot(0, context, std::move(action));
}

void installFactory(QAccessible::InterfaceFactory factory)
{
    // Shared by every call; factories are compared by function pointer.
    static QMutex guard;
    static std::vector<QAccessible::InterfaceFactory> installed;
    const QMutexLocker lock(&guard);
    for (QAccessible::InterfaceFactory known : installed)
        if (known == factory)
            return;
    installed.push_back(factory);
    QAccessible::installFactory(factory);
}

}
