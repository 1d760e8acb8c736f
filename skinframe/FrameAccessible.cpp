#include "FrameAccessible.h"

#include "TbsSkinFrame.h"
#include "TbsSkinStdButtonObject.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>

namespace {

TbsSkinFrame* frameOf(QWidget* window)
{
    return window ? window->findChild<TbsSkinFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString nameOf(const TbsSkinStdButtonObject& button, const TbsSkinFrame& frame)
{
    const bool maximized = frame.FrameState() == TbsFrameState::Maximized;
    const bool minimized = frame.FrameState() == TbsFrameState::Minimized;
    switch (button.Command) {
    case TbsStdCommand::cmClose: return QStringLiteral("關閉");
    case TbsStdCommand::cmMaximize: return maximized ? QStringLiteral("還原") : QStringLiteral("最大化");
    case TbsStdCommand::cmMinimize: return minimized ? QStringLiteral("還原") : QStringLiteral("最小化");
    case TbsStdCommand::cmRollUp: return frame.RolledUp() ? QStringLiteral("展開") : QStringLiteral("捲起");
    case TbsStdCommand::cmSysMenu: return QStringLiteral("系統功能表");
    case TbsStdCommand::cmDefault: break;
    }
    return QString::fromStdString(button.Hint);
}

// One caption button, found again by its place in the frame's object list on every call: the
// frame rebuilds its objects when the skin changes.
class CaptionButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CaptionButtonAccessible(QWidget* window, size_t index) : window_(window), index_(index) {}

    bool isValid() const override { return button() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const TbsSkinStdButtonObject* b = button();
        if (!b)
            return {};
        if (t == QAccessible::Name)
            return nameOf(*b, *frameOf(window_));
        if (t == QAccessible::Description)
            return QString::fromStdString(b->Hint);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const TbsSkinStdButtonObject* b = button();
        if (!b)
            return {};
        const QRect r = b->ObjectRect.toQRect();
        return QRect(window_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        const TbsSkinStdButtonObject* b = button();
        return b && b->Command == TbsStdCommand::cmSysMenu ? QAccessible::ButtonMenu : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const TbsSkinStdButtonObject* b = button();
        if (!b)
            return s;
        s.disabled = !b->Enabled;
        s.invisible = !window_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction() || !button())
            return;
        // Answered first: closing ends the window, the menu runs a loop of its own.
        QTimer::singleShot(0, window_, [window = window_, index = index_] {
            if (TbsSkinFrame* frame = frameOf(window); frame && index < frame->ObjectList().size())
                if (auto* b = dynamic_cast<TbsSkinStdButtonObject*>(frame->ObjectList()[index].get()))
                    b->Press();
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TbsSkinStdButtonObject* button() const
    {
        TbsSkinFrame* frame = frameOf(window_);
        if (!frame || index_ >= frame->ObjectList().size())
            return nullptr;
        auto* b = dynamic_cast<TbsSkinStdButtonObject*>(frame->ObjectList()[index_].get());
        return b && b->Visible && b->Command != TbsStdCommand::cmDefault ? b : nullptr;
    }

    QPointer<QWidget> window_;
    size_t index_;
};

class FramedWindowAccessible : public QAccessibleWidget {
public:
    explicit FramedWindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    ~FramedWindowAccessible() override
    {
        for (const auto& [index, id] : buttons_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + static_cast<int>(captionButtons().size());
    }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const std::vector<size_t> buttons = captionButtons();
        const size_t at = static_cast<size_t>(index - widgets);
        if (at >= buttons.size())
            return nullptr;
        QAccessible::Id& id = buttons_[buttons[at]];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new CaptionButtonAccessible(widget(), buttons[at]));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<size_t> buttons = captionButtons();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (auto found = buttons_.find(buttons[i]); found != buttons_.end()
                && QAccessible::accessibleInterface(found->second) == child)
                return QAccessibleWidget::childCount() + static_cast<int>(i);
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    // The places in the frame's object list of the caption buttons shown now.
    std::vector<size_t> captionButtons() const
    {
        std::vector<size_t> found;
        TbsSkinFrame* frame = frameOf(widget());
        if (!frame)
            return found;
        for (size_t i = 0; i < frame->ObjectList().size(); ++i)
            if (auto* b = dynamic_cast<TbsSkinStdButtonObject*>(frame->ObjectList()[i].get());
                b && b->Visible && b->Command != TbsStdCommand::cmDefault)
                found.push_back(i);
        return found;
    }

    mutable std::map<size_t, QAccessible::Id> buttons_;
};

QAccessibleInterface* frameFactory(const QString& className, QObject* object)
{
    auto* window = qobject_cast<QWidget*>(object);
    // Asked with the most derived class name first: answer then, once.
    if (!window || !window->isWindow() || className != QLatin1String(object->metaObject()->className())
        || !frameOf(window))
        return nullptr;
    return new FramedWindowAccessible(window);
}

}

namespace FrameAccessible {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(frameFactory);
        return true;
    }();
    (void)installed;
}

}
