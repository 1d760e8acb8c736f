/*
 * Draws a month calendar on a panel and turns clicks on it into dates. FDate holds the date shown.
 * drawCalendar paints the header, the day names, a dividing line and a six-row grid over the
 * panel's image. dayAt, dayIn and dayCellRect recompute the same geometry from the client area and
 * the bold font, so hits and cells match what was drawn. The four speed buttons step FDate by a
 * month or a year and fire OnClick; picking a day fires OnNumberClick.
 */
#include "TbsSkinMonthCalendar.h"

#include "CalendarMath.h"
#include "Clock.h"
#include "EventDispatch.h"
#include "FormatSettings.h"
#include "ProgramBitmaps.h"
#include "SkinLookup.h"
#include "SkinPalette.h"
#include "TbsSkinSpeedButton.h"

#include <QMouseEvent>
#include <QPainter>

TbsSkinMonthCalendar::TbsSkinMonthCalendar(QWidget* parent, TComponent* owner) : TbsSkinPanel(parent, owner)
{
    FBorderStyle = TbsSkinBorderStyle::bvFrame;
    FDate = toDateTimeValue(Clock::now());
    // The buttons in the order of FButtons: glyph name, repeat interval (100 for years, 250 for
    // months) and the navigation method a click runs.
    const struct {
        const char* glyph;
        int interval;
        void (TbsSkinMonthCalendar::*action)();
    } buttons[4] = {{"BS_PRIORYEAR", 100, &TbsSkinMonthCalendar::PriorYear},
                    {"BS_PRIORMONTH", 250, &TbsSkinMonthCalendar::PriorMonth},
                    {"BS_NEXTMONTH", 250, &TbsSkinMonthCalendar::NextMonth},
                    {"BS_NEXTYEAR", 100, &TbsSkinMonthCalendar::NextYear}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TbsSkinSpeedButton(this, nullptr);
        b->setSkinDataName(QStringLiteral("resizebutton"));
        b->resize(20, 20);
        b->setNumGlyphs(1);
        b->setGlyph(programBitmap(buttons[i].glyph));
        b->setRepeatMode(true);
        b->setRepeatInterval(buttons[i].interval);
        const auto action = buttons[i].action;
        // The member pointer is captured by value, so each button calls its own navigation method
        // on this calendar.
        b->OnClick = [this, action](QObject*) { (this->*action)(); };
        FButtons[i] = b;
    }
    // The buttons show arrows only: assistive technology reads what each one does.
    const char* const names[] = {"上一年", "上個月", "下個月", "下一年"};
    for (int i = 0; i < 4; ++i)
        FButtons[i]->setAccessibleName(QString::fromUtf8(names[i]));
    resize(200, 150);
    layoutButtons();
}

void TbsSkinMonthCalendar::setDate(TDateTime value)
{
    FDate = value;
    RepaintNow();
}

void TbsSkinMonthCalendar::setFirstDayOfWeek(TbsDaysOfWeek value)
{
    FFirstDayOfWeek = value;
    RepaintNow();
}

void TbsSkinMonthCalendar::loaded()
{
    TbsSkinPanel::loaded();
    // With TodayDefault set, whatever date was loaded is replaced by the current date once loading
    // ends.
    if (FTodayDefault)
        setDate(toDateTimeValue(Clock::now()));
}

void TbsSkinMonthCalendar::setSkinData(TbsSkinData* value)
{
    TbsSkinPanel::setSkinData(value);
    // The buttons follow the calendar's skin data.
    for (auto* b : FButtons)
        b->setSkinData(value);
}

void TbsSkinMonthCalendar::ApplySkin()
{
    // The colours are taken before the panel applies its skin. A standard label section gives the
    // day and header colours. Otherwise both become the palette's window text colour with its red
    // and blue bytes swapped into the order colorFromBgr reads, so 0x112233 becomes 0x332211. With
    // no stdlabel section the colours stay as they were.
    if (const auto label = findSkinSection(FSkinData, QStringLiteral("stdlabel"))) {
        if (label->isStdLabel) {
            FDayColor = label->font.color;
            FHeaderColor = label->activeFontColor;
        } else {
            const int c = int(palette().color(QPalette::WindowText).rgb() & 0xffffff);
            FDayColor = FHeaderColor = ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
        }
    }
    TbsSkinPanel::ApplySkin();
    layoutButtons();
}

void TbsSkinMonthCalendar::layoutButtons()
{
    // The section is loaded first so that ClientArea reflects the current skin. The buttons are 20
    // wide and placed 21 apart: prior year and prior month from the left edge, next year and next
    // month from the right.
    LoadSkinSection();
    const QRect k = ClientArea();
    const int left = k.x(), top = k.y(), right = k.x() + k.width();
    FButtons[0]->move(left + 1, top + 1);
    FButtons[1]->move(left + 1 + 21, top + 1);
    FButtons[3]->move(right - 21, top + 1);
    FButtons[2]->move(right - 21 - 21, top + 1);
}

void TbsSkinMonthCalendar::resizeEvent(QResizeEvent* event)
{
    TbsSkinPanel::resizeEvent(event);
    layoutButtons();
}

int TbsSkinMonthCalendar::columnWidth() const
{
    // Seven equal columns inside a one-pixel margin on each side: a client width of 198 gives 28.
    return (ClientArea().width() - 2) / 7;
}

// Every navigation step goes through here: the new date is shown, then OnClick fires.
void TbsSkinMonthCalendar::step(QDate date)
{
    setDate(toDateTimeValue(date));
    fireNotify(OnClick, this);
}

void TbsSkinMonthCalendar::NextMonth() { step(stepMonth(dateOf(FDate), 1)); }
void TbsSkinMonthCalendar::PriorMonth() { step(stepMonth(dateOf(FDate), -1)); }

void TbsSkinMonthCalendar::NextYear()
{
    // When stepYear yields no date, nothing changes and OnClick does not fire.
    if (const auto d = stepYear(dateOf(FDate), 1))
        step(*d);
}

void TbsSkinMonthCalendar::PriorYear()
{
    if (const auto d = stepYear(dateOf(FDate), -1))
        step(*d);
}

void TbsSkinMonthCalendar::DrawDefaultImage(QImage& bitmap)
{
    TbsSkinPanel::DrawDefaultImage(bitmap);
    drawCalendar(bitmap);
}

void TbsSkinMonthCalendar::DrawSkinImage(QImage& bitmap)
{
    TbsSkinPanel::DrawSkinImage(bitmap);
    drawCalendar(bitmap);
}

int TbsSkinMonthCalendar::gridLineY(const QFontMetrics& bold) const
{
    // The line under the day names sits 30 below the client top plus the bold font's height and
    // one pixel. drawCalendar and the hit tests share it.
    return ClientArea().y() + 30 + bold.height() + 1;
}

void TbsSkinMonthCalendar::drawCalendar(QImage& bitmap)
{
    const QRect k = ClientArea();
    const int kLeft = k.x(), kTop = k.y(), kRight = k.x() + k.width(), kBottom = k.y() + k.height();
    const bool skinned = isSkinned();
    const QColor fontColor = palette().color(QPalette::WindowText);
    const QColor headerColor = skinned ? colorFromBgr(FHeaderColor) : fontColor;
    const QColor dayColor = skinned ? colorFromBgr(FDayColor) : fontColor;
    const QDate date = dateOf(FDate);
    const FormatSettings& fs = FormatSettings::instance();

    QPainter p(&bitmap);
    QFont bold = FDefaultFont;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(headerColor);
    const QFontMetrics bfm(bold);

    const QString header = fs.formatDate(QStringLiteral("MMMM, YYYY"), date);
    const int hx = FButtons[1]->x() + 21 + (k.width() - 82) / 2 - bfm.horizontalAdvance(header) / 2;
    p.drawText(hx, kTop + 2 + bfm.ascent(), header);

    const int cw = columnWidth();
    // Day names are offset by the first day of the week and wrap around: with Mon (1), column 6
    // takes shortDayNames[0].
    const int first = int(FFirstDayOfWeek);
    for (int i = 0; i < 7; ++i) {
        const QString name = fs.shortDayNames[size_t((first + i) % 7)];
        p.drawText(kLeft + 1 + i * cw + cw / 2 - bfm.horizontalAdvance(name) / 2, kTop + 30 + bfm.ascent(), name);
    }
    const int L = gridLineY(bfm);
    p.drawLine(kLeft + 1, L, kRight - 1 - 1, L);

    p.setFont(FDefaultFont);
    p.setPen(dayColor);
    const QFontMetrics fm(FDefaultFont);
    // Six equal rows start 3 pixels under the line, with 4 pixels left out before dividing: 94
    // pixels from the line to the bottom give rows of 15.
    const int rh = (kBottom - L - 4) / 6;
    for (int r = 1; r <= 6; ++r) {
        const int cellBottom = L + 3 + r * rh;
        for (int i = 0; i < 7; ++i) {
            // Rows are passed 1-based. calendarDayAt gives 0 for cells outside the month, and
            // those stay blank.
            const int n = calendarDayAt(date.year(), date.month(), first, r, i);
            if (n == 0)
                continue;
            const int cellLeft = kLeft + 1 + i * cw;
            const QString text = QString::number(n);
            const int x = cellLeft + cw / 2 - fm.horizontalAdvance(text) / 2;
            const int y = cellBottom - rh / 2 - fm.height() / 2;
            p.drawText(x, y + fm.ascent(), text);
            // The shown day is framed in the header colour; save and restore bring the day colour
            // back for the numbers that follow.
            if (n == date.day()) {
                p.save();
                p.setPen(headerColor);
                p.drawRect(cellLeft, L + 3 + (r - 1) * rh, cw - 1, rh - 1);
                p.restore();
            }
        }
    }
}

int TbsSkinMonthCalendar::dayAt(QPoint point) const
{
    const QRect k = ClientArea();
    if (!k.contains(point))
        return 0;
    // Built from the same bold font drawCalendar uses, so the hit grid lines up with the drawn
    // one.
    const int L = gridLineY(QFontMetrics([this] {
        QFont bold = FDefaultFont;
        bold.setBold(true);
        return bold;
    }()));
    const int rh = (k.y() + k.height() - L - 4) / 6;
    const int cw = columnWidth();
    if (rh <= 0 || cw <= 0)
        return 0;
    const int dy = point.y() - (L + 3);
    const int dx = point.x() - (k.x() + 1);
    if (dy < 0 || dx < 0)
        return 0;
    // With cw 28 and rh 15, a point 60 right of and 20 below the grid's origin falls in column 2,
    // row 2. Points in the leftover strip below row 6 or right of column 6 give 0.
    const int row = dy / rh + 1, column = dx / cw;
    if (row > 6 || column > 6)
        return 0;
    const QDate date = dateOf(FDate);
    return calendarDayAt(date.year(), date.month(), int(FFirstDayOfWeek), row, column);
}

int TbsSkinMonthCalendar::dayIn(int row, int column) const
{
    // Rows are 0-based here and are shifted to calendarDayAt's 1-based rows.
    if (row < 0 || row > 5 || column < 0 || column > 6)
        return 0;
    const QDate date = dateOf(FDate);
    return calendarDayAt(date.year(), date.month(), int(FFirstDayOfWeek), row + 1, column);
}

QRect TbsSkinMonthCalendar::dayCellRect(int row, int column) const
{
    QFont bold = FDefaultFont;
    bold.setBold(true);
    const QRect k = ClientArea();
    const int L = gridLineY(QFontMetrics(bold));
    const int rh = (k.y() + k.height() - L - 4) / 6;
    const int cw = columnWidth();
    // Uses the same origin, row height and column width as drawCalendar's cells, with a 0-based
    // row.
    return {k.x() + 1 + column * cw, L + 3 + row * rh, cw, rh};
}

QString TbsSkinMonthCalendar::dayName(int column) const
{
    return FormatSettings::instance().shortDayNames[size_t((int(FFirstDayOfWeek) + column) % 7)];
}

void TbsSkinMonthCalendar::pickDay(int day)
{
    const QDate date = dateOf(FDate);
    // Days outside the shown month are ignored; the month and year stay those of FDate.
    if (day < 1 || day > date.daysInMonth())
        return;
    setDate(toDateTimeValue(QDate(date.year(), date.month(), day)));
    fireNotify(OnNumberClick, this);
}

void TbsSkinMonthCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    TbsSkinPanel::mouseReleaseEvent(event);
    // Only a left-button release over a day cell picks that day, with the same result as pickDay.
    if (event->button() != Qt::LeftButton)
        return;
    const int day = dayAt(event->position().toPoint());
    if (day == 0)
        return;
    const QDate date = dateOf(FDate);
    setDate(toDateTimeValue(QDate(date.year(), date.month(), day)));
    fireNotify(OnNumberClick, this);
}
