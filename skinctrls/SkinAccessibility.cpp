#include "SkinAccessibility.h"

#include "AccessibleChildren.h"
#include "AccessibleLeaf.h"
#include "EventDispatch.h"
#include "TbsCustomEdit.h"
#include "TbsSkinButton.h"
#include "TbsSkinCustomEdit.h"
#include "TbsSkinGauge.h"
#include "FormatSettings.h"
#include "TbsSkinMemo.h"
#include "TbsSkinMonthCalendar.h"
#include "TbsSkinSpeedButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include <functional>
#include <limits>

namespace {

QString withoutMnemonic(QString text)
{
    // "&&" stands for one "&"; a single "&" marks the accelerator and is not read out.
    text.replace(QStringLiteral("&&"), QString(QChar(0xFFFF)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xFFFF), QLatin1Char('&'));
    return text;
}

// An action run after the request that asked for it has been answered: a click may open a
// modal dialog or start a report run, and the client that asked must not wait for its end.
// A disabled control takes no click, and neither does it take the press it was disabled after.
void later(QWidget* widget, std::function<void(QWidget*)> action)
{
    SkinAccessible::runAfterAnswer(widget, [widget, action = std::move(action)] {
        if (widget->isEnabled())
            action(widget);
    });
}

// The push button and the speed button: caption (or the name their owner gave them), a
// press action that clicks as the mouse does, pressed while down.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QWidget* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return withoutMnemonic(caption());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (auto* push = qobject_cast<TbsSkinButton*>(widget())) {
            s.pressed = push->Down();
            s.defaultButton = push->Default();
        } else if (auto* speed = qobject_cast<TbsSkinSpeedButton*>(widget())) {
            s.pressed = speed->Down();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        later(widget(), [](QWidget* w) {
            if (auto* push = qobject_cast<TbsSkinButton*>(w))
                push->Click();
            else if (auto* speed = qobject_cast<TbsSkinSpeedButton*>(w))
                speed->ButtonClick();
        });
    }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        if (actionName == pressAction())
            return {};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    QString caption() const
    {
        if (auto* push = qobject_cast<TbsSkinButton*>(widget()))
            return push->Caption();
        if (auto* speed = qobject_cast<TbsSkinSpeedButton*>(widget()))
            return speed->Caption();
        return {};
    }
};

// The button drawn inside a skinned edit (the lookup of a customer field, the drop-down of a
// date edit). It is no widget of its own, so it is a child the edit's interface makes up.
class EditButtonAccessible : public PressableAccessibleLeaf {
public:
    explicit EditButtonAccessible(TbsSkinCustomEdit* edit) : PressableAccessibleLeaf(edit) {}

    bool isValid() const override { return edit() && edit()->ButtonMode(); }
    QString text(QAccessible::Text t) const override
    {
        if (!edit() || t != QAccessible::Name)
            return {};
        return edit()->ButtonName();
    }
    QRect rect() const override
    {
        if (!edit())
            return {};
        return onScreen(edit(), edit()->geometryNow().buttonPlace.toQRect());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!edit())
            return s;
        s.invisible = !edit()->isVisible();
        s.disabled = !edit()->isEnabled();
        s.pressed = edit()->isButtonPressed();
        s.hotTracked = edit()->isButtonHot();
        return s;
    }

protected:
    bool canPress() const override { return true; }
    void press() override
    {
        if (!edit())
            return;
        later(edit(), [](QWidget* w) {
            auto* edit = static_cast<TbsSkinCustomEdit*>(w);
            fireNotify(edit->OnButtonClick, edit);
        });
    }
    QStringList pressKeys() const override { return {QStringLiteral("F4"), QStringLiteral("Alt+Down")}; }

private:
    TbsSkinCustomEdit* edit() const { return static_cast<TbsSkinCustomEdit*>(owner()); }
};

// The frame around a native edit or memo: named by its label, with the native control (the
// text a screen reader reads and edits) and, in a button edit, the button inside as children.
class ControlFrameAccessible : public QAccessibleWidget {
public:
    explicit ControlFrameAccessible(QWidget* control) : QAccessibleWidget(control, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return SkinAccessibility::nameOf(widget());
        return QAccessibleWidget::text(t);
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && found.isEmpty())
            if (QLabel* label = SkinAccessibility::labelOf(widget()))
                found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        return found;
    }

    int childCount() const override { return QAccessibleWidget::childCount() + (button() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        if (index == widgets && button())
            return button();
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (button_.keyOf(child))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QAccessibleInterface* button() const
    {
        auto* edit = qobject_cast<TbsSkinCustomEdit*>(widget());
        if (!edit || !edit->ButtonMode())
            return nullptr;
        return button_.get(0, [edit] { return new EditButtonAccessible(edit); });
    }

    // The edit's one button, under the key 0.
    mutable AccessibleChildren<int> button_;
};

// The gauge: a progress bar with its range and value.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GaugeAccessible(TbsSkinGauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return gauge()->displayText().isEmpty() ? QString::number(gauge()->Value()) : gauge()->displayText();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return gauge()->Value(); }
    // The program sets the progress; a client only reads it.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return gauge()->MaxValue(); }
    QVariant minimumValue() const override { return gauge()->MinValue(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    TbsSkinGauge* gauge() const { return static_cast<TbsSkinGauge*>(widget()); }
};

// One cell of the calendar's day grid: the day it shows (none before the first and after the
// last day of the month), selected when it is the calendar's date; pressing it takes the day.
class DayCellAccessible : public PressableAccessibleLeaf, public QAccessibleTableCellInterface {
public:
    DayCellAccessible(TbsSkinMonthCalendar* calendar, int row, int column)
        : PressableAccessibleLeaf(calendar), row_(row), column_(column)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (!calendar() || (t != QAccessible::Name && t != QAccessible::Value) || day() == 0)
            return {};
        return QString::number(day());
    }
    QRect rect() const override
    {
        if (!calendar())
            return {};
        return onScreen(calendar(), calendar()->dayCellRect(row_, column_));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!calendar())
            return s;
        s.readOnly = true;
        s.selectable = day() != 0;
        s.selected = isSelected();
        s.invisible = !calendar()->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return PressableAccessibleLeaf::interface_cast(type);
    }

    bool isSelected() const override { return day() != 0 && day() == dateOf(calendar()->Date()).day(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    QAccessibleInterface* table() const override { return parent(); }

protected:
    // Only a cell that shows a day can be pressed.
    bool canPress() const override { return day() != 0; }
    void press() override
    {
        later(calendar(), [day = day()](QWidget* w) { static_cast<TbsSkinMonthCalendar*>(w)->pickDay(day); });
    }

private:
    TbsSkinMonthCalendar* calendar() const { return static_cast<TbsSkinMonthCalendar*>(owner()); }
    int day() const { return calendar() ? calendar()->dayIn(row_, column_) : 0; }

    int row_;
    int column_;
};

// The month calendar: a table of the days of the month it shows, one column per day of the
// week, the calendar's date the selected cell; its four arrow buttons are children too.
class CalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CalendarAccessible(TbsSkinMonthCalendar* calendar) : QAccessibleWidget(calendar, QAccessible::Table) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("月曆");
        if (t == QAccessible::Value)
            return FormatSettings::instance().dateToStr(dateOf(calendar()->Date()));
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The arrow buttons (widgets) first, then the day cells row by row.
    int childCount() const override { return QAccessibleWidget::childCount() + kCells; }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        index -= widgets;
        return index < kCells ? cellAt(index / 7, index % 7) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && child->role() == QAccessible::Cell)
            if (auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface())
                return QAccessibleWidget::childCount() + cell->rowIndex() * 7 + cell->columnIndex();
        return QAccessibleWidget::indexOfChild(child);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row > 5 || column < 0 || column > 6)
            return nullptr;
        return cells_.get(row * 7 + column, [&] { return new DayCellAccessible(calendar(), row, column); });
    }
    int rowCount() const override { return 6; }
    int columnCount() const override { return 7; }
    QString columnDescription(int column) const override { return calendar()->dayName(column); }
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override { return selectedCells().size(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                if (QAccessibleInterface* cell = cellAt(r, c); cell->tableCellInterface()->isSelected())
                    return {cell};
        return {};
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    static constexpr int kCells = 42;
    TbsSkinMonthCalendar* calendar() const { return static_cast<TbsSkinMonthCalendar*>(widget()); }

    // Keyed by row * 7 + column.
    mutable AccessibleChildren<int> cells_;
};

QAccessibleInterface* skinFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Asked with the most derived class name first, then each base's: answer once, for the
    // class that decides.
    if (className == QLatin1String("TbsSkinButton") || className == QLatin1String("TbsSkinSpeedButton"))
        return new ButtonAccessible(widget);
    if (className == QLatin1String("TbsSkinMonthCalendar"))
        return new CalendarAccessible(static_cast<TbsSkinMonthCalendar*>(widget));
    if (className == QLatin1String("TbsSkinGauge"))
        return new GaugeAccessible(static_cast<TbsSkinGauge*>(widget));
    if (className == QLatin1String("TbsCustomEdit") || className == QLatin1String("TbsSkinMemo"))
        return new ControlFrameAccessible(widget);
    // A window of the program's own drawing (its frame is skinned, not the window system's)
    // is a frame named by its title, as any other application window.
    if (className == QLatin1String("QWidget") && widget->isWindow() && widget->windowType() != Qt::Popup
        && widget->windowType() != Qt::ToolTip && !widget->windowTitle().isEmpty())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

bool onSameRow(const QWidget* label, const QWidget* control)
{
    const int middle = label->geometry().center().y();
    return middle >= control->geometry().top() && middle <= control->geometry().bottom();
}

}

namespace SkinAccessibility {

void install()
{
    SkinAccessible::installFactory(skinFactory);
}

QLabel* labelOf(const QWidget* control)
{
    const QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    const QList<QLabel*> labels = parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel* label : labels)
        if (label->buddy() && (label->buddy() == control || control->isAncestorOf(label->buddy())))
            return label;
    // The nearest label starting to the left on the same row: the one a sighted clerk reads it
    // by. Labels do not size themselves to their text, so one may reach under the control.
    QLabel* nearest = nullptr;
    int gap = std::numeric_limits<int>::max();
    for (QLabel* label : labels) {
        const int distance = control->geometry().left() - label->geometry().left();
        if (label->isHidden() || distance <= 0 || !onSameRow(label, control) || distance >= gap)
            continue;
        nearest = label;
        gap = distance;
    }
    return nearest;
}

QString nameOf(const QWidget* control)
{
    if (!control)
        return {};
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const QLabel* label = labelOf(control))
        return withoutMnemonic(label->text());
    return {};
}

void nameControlsOf(QWidget* window)
{
    const auto name = [](QWidget* control, QWidget* native) {
        if (!native->accessibleName().isEmpty())
            return;
        native->setAccessibleName(nameOf(control));
        native->setAccessibleDescription(control->accessibleDescription());
        QLabel* label = labelOf(control);
        if (label && !label->buddy())
            label->setBuddy(native);
    };
    for (TbsCustomEdit* edit : window->findChildren<TbsCustomEdit*>())
        name(edit, edit->nativeEdit());
    for (TbsSkinMemo* memo : window->findChildren<TbsSkinMemo*>())
        name(memo, memo->nativeMemo());
}

}
