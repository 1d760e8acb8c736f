#include "TbsSkinDateEdit.h"

#include "Clock.h"
#include "DateTextRules.h"
#include "EventDispatch.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "SystemBeep.h"
#include "TbsSkinPopupMonthCalendar.h"

#include <QApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

TbsSkinDateEdit::TbsSkinDateEdit(QWidget* parent, TComponent* owner) : TbsSkinCustomEdit(parent, owner)
{
    FSkinDataName = QStringLiteral("buttonedit");
    setButtonMode(true);
    setButtonName(QStringLiteral("開啟月曆"));
    FCalendar = new TbsSkinPopupMonthCalendar(this, nullptr);
    FCalendar->OnNumberClick = [this](QObject*) { HideCalendar(true); };
    OnButtonClick = [this](QObject*) { DropDownToggle(); };
    setTextFromCalendar();
    setMaxLength(int(Text().size()));
}

TbsSkinDateEdit::~TbsSkinDateEdit()
{
    FWatchingClicks = false;
    FReportDue = false;
    updateApplicationFilter();
}

TDateTime TbsSkinDateEdit::Date() const { return FCalendar->Date(); }

void TbsSkinDateEdit::setDate(TDateTime value)
{
    FCalendar->setDate(value);
    setTextFromCalendar();
    fireNotify(OnDateChange, this);
}

void TbsSkinDateEdit::setTodayDefault(bool value)
{
    FTodayDefault = value;
    if (value)
        setDate(toDateTimeValue(Clock::now()));
}

void TbsSkinDateEdit::loaded()
{
    TbsSkinCustomEdit::loaded();
    if (FTodayDefault)
        setDate(toDateTimeValue(Clock::now()));
}

int TbsSkinDateEdit::CalendarWidth() const { return FCalendar->width(); }
void TbsSkinDateEdit::setCalendarWidth(int value) { FCalendar->resize(value, FCalendar->height()); }
int TbsSkinDateEdit::CalendarHeight() const { return FCalendar->height(); }
void TbsSkinDateEdit::setCalendarHeight(int value) { FCalendar->resize(FCalendar->width(), value); }
QFont TbsSkinDateEdit::CalendarFont() const { return FCalendar->DefaultFont(); }
void TbsSkinDateEdit::setCalendarFont(const QFont& value) { FCalendar->setDefaultFont(value); }
TbsDaysOfWeek TbsSkinDateEdit::FirstDayOfWeek() const { return FCalendar->FirstDayOfWeek(); }
void TbsSkinDateEdit::setFirstDayOfWeek(TbsDaysOfWeek value) { FCalendar->setFirstDayOfWeek(value); }

void TbsSkinDateEdit::setTextFromCalendar()
{
    FSettingText = true;
    FEdit->setText(FormatSettings::instance().dateToStr(dateOf(FCalendar->Date())));
    FSettingText = false;
    update();
}

void TbsSkinDateEdit::textChanged()
{
    TbsSkinCustomEdit::textChanged();
    if (FSettingText)
        return;
    const QString text = Text();
    runGuarded([&] {
        const TDateTime before = FCalendar->Date();
        const FormatSettings& fs = FormatSettings::instance();
        // A text that passes can still name a day that does not exist, as on the way from one
        // whole date to another typed over it (2025/12/31 to 2025/01/01 passes 2025/02/31):
        // it is not applied either, without a word. Leaving the edit or OK tells the clerk.
        QDate date;
        if (textMayBeDate(text, fs) && fs.tryStrToDate(text, date))
            FCalendar->setDate(toDateTimeValue(date));
        if (FCalendar->Date() != before)
            fireNotify(OnDateChange, this);
    });
}

bool TbsSkinDateEdit::textMayBeDate(const QString& text, const FormatSettings& fs)
{
    // A digit erased leaves its place blank: no date until the clerk types it again.
    if (text.contains(ErasedDigit))
        return false;
    try {
        return isValidDateText(text, fs);
    } catch (const EConvertError&) {
        return false;
    }
}

bool TbsSkinDateEdit::textIsDate() const
{
    QDate date;
    const FormatSettings& fs = FormatSettings::instance();
    return !Text().contains(ErasedDigit) && fs.tryStrToDate(Text(), date);
}

int TbsSkinDateEdit::dateTextLength()
{
    return int(FormatSettings::instance().dateToStr(QDate(2000, 12, 31)).size());
}

void TbsSkinDateEdit::eraseDigits(bool backward)
{
    QString text = FEdit->text();
    const QChar separator = FormatSettings::instance().dateSeparator;
    int from = 0, to = 0;
    if (FEdit->hasSelectedText()) {
        from = FEdit->selectionStart();
        to = from + int(FEdit->selectedText().size());
    } else if (backward) {
        int i = FEdit->cursorPosition() - 1;
        while (i >= 0 && text.at(i) == separator)
            --i;
        from = i;
        to = i + 1;
    } else {
        int i = FEdit->cursorPosition();
        while (i < text.size() && text.at(i) == separator)
            ++i;
        from = i;
        to = i + 1;
    }
    if (from < 0 || from >= text.size()) {
        SystemBeep();
        return;
    }
    to = std::min(to, int(text.size()));
    // The separators stay where they are, so that the digits typed next land in their places;
    // what was typed past the end of a date goes.
    const int length = dateTextLength();
    for (int i = to - 1; i >= from; --i) {
        if (i >= length)
            text.remove(i, 1);
        else if (text.at(i) != separator)
            text[i] = ErasedDigit;
    }
    FEdit->setText(text);
    FEdit->setCursorPosition(from);
}

void TbsSkinDateEdit::CheckValidDate()
{
    FReportDue = false;
    updateApplicationFilter();
    FormatSettings::instance().strToDate(Text());
}

bool TbsSkinDateEdit::nativeKeyPress(QKeyEvent* event)
{
    // F4 and Alt+Down drop the calendar down, or close it up when it is open.
    if (ButtonMode() && isButtonKey(event)) {
        DropDownToggle();
        return true;
    }
    // A modifier alone is no key yet: Alt of Alt+Down must leave the drop-down for the Down.
    const int key = event->key();
    if (key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta
        || key == Qt::Key_AltGr)
        return false;
    // Any key closes the drop-down without taking its date.
    if (FCalendar->isVisible())
        HideCalendar(false);
    // Escape puts back the last valid date, selected, so that typing starts over.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && Text() != FormatSettings::instance().dateToStr(dateOf(FCalendar->Date()))) {
        setTextFromCalendar();
        FEdit->selectAll();
        return true;
    }
    // Backspace and Delete blank the digits they erase (the edit keeps the date's shape).
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        eraseDigits(event->key() == Qt::Key_Backspace);
        return true;
    }
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))
        return true;
    if (TbsSkinCustomEdit::nativeKeyPress(event))
        return true;
    const QString text = event->text();
    const bool isCharacter = !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;  // with Ctrl or Alt: nothing
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SystemBeep();
        // Enter still goes on to the form (the default button).
        event->ignore();
        return false;
    }
    if (!isCharacter)
        return false;
    const QChar c = text.at(0);
    if (!dateEditAcceptsChar(c)) {
        SystemBeep();
        return true;
    }
    if (!c.isDigit())
        return false;
    // Overwrite: step over a separator, then replace the character right of the caret.
    const QString current = FEdit->text();
    int pos = FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
    if (pos < current.size() && current.at(pos) == FormatSettings::instance().dateSeparator)
        ++pos;
    FEdit->setCursorPosition(pos);
    if (pos < current.size()) {
        FEdit->setSelection(pos, 1);
    } else if (FEdit->maxLength() <= current.size()) {
        // Digits typed past the end of a date are kept, not dropped: the text is then no date
        // and OK says so, where dropping them would leave a date the clerk never typed (a
        // whole date typed from the middle of another one).
        FEdit->setMaxLength(int(current.size()) + 1);
    }
    return false;
}

void TbsSkinDateEdit::nativeFocusOut(QWidget* newFocus)
{
    TbsSkinCustomEdit::nativeFocusOut(newFocus);
    if (FCalendar->isVisible()) {
        // A window system that activates the calendar's window on a click (it is not meant
        // to; the calendar hands the activation back) moves the focus to it, not elsewhere.
        const bool toCalendar = newFocus ? newFocus == FCalendar || FCalendar->isAncestorOf(newFocus)
                                         : QApplication::activeWindow() == FCalendar;
        if (!toCalendar)
            HideCalendar(false);
    } else if (newFocus && newFocus->window() == window() && !textIsDate()) {
        // The clerk is told of a text that names no date, and the text stays for correction
        // (Escape puts back the last valid date). The focus leaving the window (another
        // program, a message box) is no leaving: the edit keeps its window's focus.
        FReportDue = true;
        updateApplicationFilter();
        QTimer::singleShot(0, this, [this] { reportTextLeftBehind(); });
    }
}

void TbsSkinDateEdit::reportTextLeftBehind()
{
    // While a button is held the input is not over; its release brings the report back here.
    if (!FReportDue || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    FReportDue = false;
    updateApplicationFilter();
    // The window closed meanwhile (leave), or the text was mended.
    if (!isVisible() || textIsDate())
        return;
    runGuarded([&] { throw EConvertError(formatMessage(Msg::InvalidDate, Text().toStdString())); });
}

void TbsSkinDateEdit::DropDownToggle()
{
    if (FCalendar->isVisible())
        HideCalendar(false);
    else
        ShowCalendar();
}

void TbsSkinDateEdit::ShowCalendar()
{
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    int y = topLeft.y() + height();
    const QScreen* screen = this->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0x7fff;
    if (screenHeight < y + FCalendar->height())
        y = topLeft.y() - FCalendar->height();
    // Fading the drop-down in belongs to two system versions that this platform is neither of
    // (as for the window frame): AlphaBlend, AlphaBlendValue and AlphaBlendAnimation are kept
    // and the calendar always opens opaque at once.
    FCalendar->setSkinData(SkinData());
    FCalendar->move(topLeft.x(), y);
    FCalendar->show();
    FCalendar->raise();
    closeOnOutsideClick(true);
}

void TbsSkinDateEdit::HideCalendar(bool setText)
{
    if (!FCalendar->isVisible())
        return;
    FCalendar->hide();
    closeOnOutsideClick(false);
    if (setText)
        setTextFromCalendar();
    FEdit->setFocus(Qt::OtherFocusReason);
}

void TbsSkinDateEdit::closeOnOutsideClick(bool on)
{
    FWatchingClicks = on;
    updateApplicationFilter();
}

void TbsSkinDateEdit::updateApplicationFilter()
{
    const bool wanted = FWatchingClicks || FReportDue;
    if (wanted == FFilterInstalled)
        return;
    FFilterInstalled = wanted;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TbsSkinDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The release reaches the window first, then the widget that holds the pointer, where a
    // click (OK's) is made: the report looks again once all of it has been handled.
    if (FReportDue && event->type() == QEvent::MouseButtonRelease && !watched->isWidgetType())
        QTimer::singleShot(0, this, [this] { reportTextLeftBehind(); });
    // Real input reaches the top-level window (a QWindow) first and is then passed on to the
    // widget under the pointer; only that second delivery names the control that was hit.
    if (FWatchingClicks && watched->isWidgetType()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* widget = static_cast<QWidget*>(watched);
        const bool inCalendar = widget == FCalendar || FCalendar->isAncestorOf(widget);
        // A press on this edit's own button is left to the button, which closes the calendar;
        // closing here would let the release open it again.
        bool onOwnButton = false;
        if (widget == this) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            onOwnButton = geometryNow().buttonPlace.containsExclusive(mouse->position().toPoint());
        }
        if (!inCalendar && !onOwnButton)
            HideCalendar(false);
    }
    return TbsSkinCustomEdit::eventFilter(watched, event);
}
