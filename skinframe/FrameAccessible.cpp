/*
 * Exposes a window carrying a skinned frame to assistive technology. frameFactory answers for
 * top-level widgets that have a TbsSkinFrame as a direct child, giving them a
 * FramedWindowAccessible. Its children are the widget's own children followed by one
 * CaptionButtonAccessible for each visible caption button. Each button interface keeps only the
 * button's place in the frame's object list and looks the button up again on every call, so a
 * rebuilt or removed button shows up at once. A press is deferred until the request has been
 * answered.
 */
#include "FrameAccessible.h"

#include "AccessibleChildren.h"
#include "AccessibleLeaf.h"
#include "MenuAccessible.h"
#include "TbsSkinFrame.h"
#include "TbsSkinStdButtonObject.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

TbsSkinFrame* frameOf(QWidget* window)
{
    // Only a direct child counts as the window's frame.
    return window ? window->findChild<TbsSkinFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString nameOf(const TbsSkinStdButtonObject& button, const TbsSkinFrame& frame)
{
    const bool maximized = frame.FrameState() == TbsFrameState::Maximized;
    const bool minimized = frame.FrameState() == TbsFrameState::Minimized;
    // Maximize and minimize read as restore while the window is in that state, and roll-up reads
    // by whether the window is rolled up. A cmDefault button falls back to its hint.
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
class CaptionButtonAccessible : public PressableAccessibleLeaf {
public:
    CaptionButtonAccessible(QWidget* window, size_t index) : PressableAccessibleLeaf(window), index_(index) {}

    bool isValid() const override { return button() != nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const TbsSkinStdButtonObject* b = button();
        if (!b)
            return {};
        if (t == QAccessible::Name)
            return nameOf(*b, *frameOf(owner()));
        if (t == QAccessible::Description)
            return QString::fromStdString(b->Hint);
        return {};
    }
    QRect rect() const override
    {
        const TbsSkinStdButtonObject* b = button();
        return b ? onScreen(owner(), b->ObjectRect.toQRect()) : QRect();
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
        // The invisible flag follows the window, not the button, because button() already drops
        // hidden buttons.
        s.invisible = !owner()->isVisible();
        return s;
    }

protected:
    // Offered while the interface lives; a button gone by the time it runs does nothing.
    bool canPress() const override { return true; }
    void press() override
    {
        if (!button())
            return;
        // Answered first: closing ends the window, the menu runs a loop of its own.
        SkinAccessible::runAfterAnswer(owner(), [window = QPointer<QWidget>(owner()), index = index_] {
            // The button is looked up again when this runs. The window may be gone by then, in
            // which case the QPointer is null and frameOf gives no frame, or the frame's objects
            // may have been rebuilt.
            if (TbsSkinFrame* frame = frameOf(window); frame && index < frame->ObjectList().size())
                if (auto* b = dynamic_cast<TbsSkinStdButtonObject*>(frame->ObjectList()[index].get()))
                    b->Press();
        });
    }

private:
    TbsSkinStdButtonObject* button() const
    {
        TbsSkinFrame* frame = frameOf(owner());
        if (!frame || index_ >= frame->ObjectList().size())
            return nullptr;
        auto* b = dynamic_cast<TbsSkinStdButtonObject*>(frame->ObjectList()[index_].get());
        // Uses the same filter as captionButtons, so any place the window lists as a child
        // resolves here.
        return b && b->Visible && b->Command != TbsStdCommand::cmDefault ? b : nullptr;
    }

    size_t index_;
};

class FramedWindowAccessible : public QAccessibleWidget {
public:
    explicit FramedWindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override
    {
        // Widget children come first and caption buttons after them.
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
        // The cache is keyed by the button's place, so the same place always yields the same
        // interface. With 3 widget children and buttons at places 0 and 2, child 4 is the button
        // at place 2.
        return buttons_.get(buttons[at], [&] { return new CaptionButtonAccessible(widget(), buttons[at]); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const std::optional<size_t> place = buttons_.keyOf(child)) {
            const std::vector<size_t> buttons = captionButtons();
            // A cached button whose place is no longer shown is not a child now.
            if (auto shown = std::ranges::find(buttons, *place); shown != buttons.end())
                return QAccessibleWidget::childCount() + static_cast<int>(shown - buttons.begin());
            return -1;
        }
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

    mutable AccessibleChildren<size_t> buttons_;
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
    // The frame factory and the menu factory are installed together.
    SkinAccessible::installFactory(frameFactory);
    MenuAccessible::install();
}

}
