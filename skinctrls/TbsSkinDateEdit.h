#pragma once
// The skinned date edit: a button edit holding a date. Digits are typed over the date text in
// place (the text keeps its shape); the button drops down a month calendar.

#include "TDateTime.h"
#include "TbsSkinCustomEdit.h"
#include "TbsSkinMonthCalendar.h"

class TbsSkinPopupMonthCalendar;

class TbsSkinDateEdit : public TbsSkinCustomEdit {
    Q_OBJECT
public:
    explicit TbsSkinDateEdit(QWidget* parent = nullptr, TComponent* owner = nullptr);
    ~TbsSkinDateEdit() override;
    const char* className() const noexcept override { return "TbsSkinDateEdit"; }

    TDateTime Date() const;
    void setDate(TDateTime value);
    bool TodayDefault() const { return FTodayDefault; }
    void setTodayDefault(bool value);
    int CalendarWidth() const;
    void setCalendarWidth(int value);
    int CalendarHeight() const;
    void setCalendarHeight(int value);
    QFont CalendarFont() const;
    void setCalendarFont(const QFont& value);
    TbsDaysOfWeek FirstDayOfWeek() const;
    void setFirstDayOfWeek(TbsDaysOfWeek value);
    // Kept for the form data; the drop-down is always opaque here (see ShowCalendar).
    bool AlphaBlend() const { return FAlphaBlend; }
    void setAlphaBlend(bool value) { FAlphaBlend = value; }
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void setAlphaBlendAnimation(bool value) { FAlphaBlendAnimation = value; }
    int AlphaBlendValue() const { return FAlphaBlendValue; }
    void setAlphaBlendValue(int value) { FAlphaBlendValue = std::clamp(value, 0, 255); }

    TNotifyEvent OnDateChange;

    // Throws EConvertError "'%s' is not a valid date" (the text in place of %s) when the text
    // names no date. Whoever acts on the date calls it first (OK, before the report run); a
    // report of the text still due from the focus leaving is dropped, since the caller's
    // error report tells the clerk.
    void CheckValidDate();
    bool textIsDate() const;

    void ShowCalendar();
    void HideCalendar(bool setText);
    // Drop down, or close up when open (the button's default action).
    void DropDownToggle();
    TbsSkinPopupMonthCalendar* calendar() const { return FCalendar; }

    void loaded() override;

protected:
    bool nativeKeyPress(QKeyEvent* event) override;
    void nativeFocusOut(QWidget* newFocus) override;
    void textChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTextFromCalendar();
    // Backspace (backward) or Delete: the digits of the selection, else the one digit before
    // (after) the caret beyond any separator, become ErasedDigit; characters typed past the
    // end of a date are removed.
    void eraseDigits(bool backward);
    // Whether the text, as typed so far, may name a date that is then applied.
    static bool textMayBeDate(const QString& text, const class FormatSettings& fs);
    // The length of a date's text in the short date format.
    static int dateTextLength();
    static constexpr QChar ErasedDigit = u'_';
    void closeOnOutsideClick(bool on);
    // The application-wide filter is in while the calendar is open or a report is due.
    void updateApplicationFilter();
    // Tells the clerk that the text left behind is no date, once the input that moved the
    // focus has been handled (after the mouse button comes up: the click may be OK's, which
    // tells the clerk itself).
    void reportTextLeftBehind();

    TbsSkinPopupMonthCalendar* FCalendar;
    bool FSettingText = false;
    bool FTodayDefault = false;
    bool FAlphaBlend = false;
    bool FAlphaBlendAnimation = false;
    int FAlphaBlendValue = 0;
    bool FWatchingClicks = false;
    bool FReportDue = false;
    bool FFilterInstalled = false;
};
