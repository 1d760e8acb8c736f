// The grid's selection options, columns defined by Selected, the scroll bar of a dataset
// that does not number its records, the wheel, the indicator column below the last record
// and the background picture's extent. Input goes through the grid's window.

#include "DataSource.h"
#include "Field.h"
#include "LookupTestSupport.h"
#include "SystemColors.h"
#include "TwwDBGrid.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kRed = 0x0000FF;  // colour value, red in the low byte

// Each test gets the dialog's grid bound to a data source the fixture owns, and sets that source's
// dataset itself. TearDown drops the grid while that source still exists.
class GridInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        lookupTestApp();
        grid = dialogGrid();
        grid->setDataSource(&source);
    }
    void TearDown() override { grid.reset(); }

    // Shows the grid as a window of its own with `rows` data rows.
    void showRows(int rows)
    {
        // The first resize counts only the title and data rows, for example 16 + 4 × 15 = 76 with
        // those heights. Once the grid is shown, the second resize adds whatever the frame and
        // scroll bars take (widget height less viewport height), so the viewport holds exactly
        // `rows` rows.
        const int wanted = grid->titleRowHeight() + rows * grid->dataRowHeight();
        grid->resize(440, wanted);
        grid->show();
        // Waiting for exposure gives the frame and scroll bars their real sizes before they are
        // measured.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->resize(440, wanted + grid->height() - grid->viewport()->height());
        QApplication::processEvents();
        ASSERT_EQ(grid->visibleRowCount(), rows);
    }
    void focus()
    {
        // The window is activated and awaited first, since the hasFocus assertion needs an active
        // window; otherwise the highlight checks would see an unfocused grid.
        grid->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
    }
    // A point of data cell (row, column) in the viewport, away from its text and focus frame.
    QPoint cellPoint(int row, int column) const
    {
        // The cell's right edge is the indicator width plus the widths of columns 0 through
        // `column`. The point lies 5 pixels left of that edge and 4 above the bottom of data row
        // `row`, counted below the title row.
        int right = grid->indicatorWidth();
        for (int c = 0; c <= column; ++c)
            right += grid->columnWidth(c);
        return {right - 5, grid->titleRowHeight() + (row + 1) * grid->dataRowHeight() - 4};
    }
    QPoint inWindow(const QPoint& viewportPoint) const
    {
        // Input is delivered to the top-level window, so viewport points are mapped into its
        // coordinates.
        return grid->viewport()->mapTo(grid->window(), viewportPoint);
    }
    void wheel(int delta)
    {
        const QPoint at = inWindow(cellPoint(1, 0));
        QWindow* window = grid->window()->windowHandle();
        // The event carries only a vertical angle delta and no pixel delta, and it goes to the
        // window handle at data cell 1, 0. Negative deltas move down through the records.
        QWheelEvent event(QPointF(at), window->mapToGlobal(QPointF(at)), {}, QPoint(0, delta), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &event);
    }

    TDataSource source;
    std::unique_ptr<TwwDBGrid> grid;
};

TEST_F(GridInput, SelectedCellsFollowRowSelectActiveRecordColorAndAlwaysShowSelection)
{
    auto cds = memoryCustomers(5);
    source.setDataSet(cds.get());
    showRows(4);
    cds->next();  // current record in row 1, current column 0

    // Plain cells use the system window colour; selected ones use the system highlight.
    const QRgb plain = SystemColors::color(SystemColor::Window).rgb();
    const QRgb highlight = SystemColors::color(SystemColor::Highlight).rgb();
    const QRgb red = qRgb(255, 0, 0);
    struct Case {
        TwwDBGridOptions extra;
        std::uint32_t activeRecordColor;
        bool focused;
        QRgb currentCell, otherCell;
    };
    // Each case gives the added options, the active-record colour, whether the grid has focus, and
    // the expected colours of the current cell and of the other cell in the current record.
    // Unfocused, both cells stay plain unless dgAlwaysShowSelection is set. With focus and no
    // dgRowSelect, the current cell keeps the highlight while the rest of its record takes red.
    const Case cases[] = {
        {{}, GridBackground::clNone, true, highlight, plain},
        {dgRowSelect, GridBackground::clNone, true, highlight, highlight},
        {{}, kRed, true, highlight, red},          // the current cell itself keeps the highlight
        {dgRowSelect, kRed, true, red, red},
        {{}, GridBackground::clNone, false, plain, plain},
        {dgAlwaysShowSelection, GridBackground::clNone, false, highlight, plain},
        {dgRowSelect | dgAlwaysShowSelection, kRed, false, red, red},
        {dgRowSelect, kRed, false, plain, plain},
    };
    for (const Case& c : cases) {
        // Options and the record colour are set afresh on each pass, so one case's settings never
        // carry into the next.
        grid->setOptions(kDefaultGridOptions | c.extra);
        grid->PaintOptions().setActiveRecordColor(c.activeRecordColor);
        if (c.focused)
            focus();
        else
            grid->clearFocus();
        const QImage image = grid->render();
        const QString what = QStringLiteral("options %1, colour %2, focused %3")
                                 .arg(int(c.extra)).arg(c.activeRecordColor).arg(c.focused);
        EXPECT_EQ(image.pixel(cellPoint(1, 0)), c.currentCell) << what.toStdString();
        EXPECT_EQ(image.pixel(cellPoint(1, 1)), c.otherCell) << what.toStdString();
        // Records 1 and 3, in rows 0 and 2, stay plain in every case.
        EXPECT_EQ(image.pixel(cellPoint(0, 0)), plain) << "another record: " << what.toStdString();
        EXPECT_EQ(image.pixel(cellPoint(2, 1)), plain) << "another record: " << what.toStdString();
    }
}

TEST_F(GridInput, AClickWithRowSelectSelectsTheWholeClickedRow)
{
    auto cds = memoryCustomers(6);
    source.setDataSet(cds.get());
    grid->setOptions(kDefaultGridOptions | dgRowSelect);
    showRows(5);
    focus();
    // The grid opens on record 1 in row 0, so a click in row 3 makes record 4 current. With
    // dgRowSelect, both of its cells take the highlight.
    QTest::mouseClick(grid->window()->windowHandle(), Qt::LeftButton, {}, inWindow(cellPoint(3, 1)));
    EXPECT_EQ(cds->recNo(), 4);
    const QImage image = grid->render();
    const QRgb highlight = SystemColors::color(SystemColor::Highlight).rgb();
    EXPECT_EQ(image.pixel(cellPoint(3, 0)), highlight);
    EXPECT_EQ(image.pixel(cellPoint(3, 1)), highlight);
    EXPECT_NE(image.pixel(cellPoint(0, 0)), highlight);
}

TEST_F(GridInput, WithoutUseTFieldsTheLinesOfSelectedAreTheColumns)
{
    // Each line is tab-separated into field name, width in characters, title and a flag. The
    // second line names no field of the customer list, and the third is in lower case.
    grid->setSelected({QStringLiteral("CUST_NAME\t20\t名稱\tF"), QStringLiteral("NOPE\t5\tX\tF"),
                       QStringLiteral("cust_id\t6\t編號\tF")});
    grid->setUseTFields(false);
    EXPECT_EQ(grid->FieldCount(), 0) << "no columns without a dataset";
    EXPECT_EQ(grid->Selected().size(), 3) << "lines stay while no dataset is open";

    auto cds = memoryCustomers(3);
    source.setDataSet(cds.get());
    // Opening the dataset turns the lines into columns in line order. It matches cust_id to
    // CUST_ID regardless of case and drops the NOPE line.
    ASSERT_EQ(grid->FieldCount(), 2);
    EXPECT_EQ(grid->Fields(0)->fieldName(), "CUST_NAME");
    EXPECT_EQ(grid->Fields(1)->fieldName(), "CUST_ID");
    EXPECT_EQ(grid->Selected().size(), 2) << "the line naming no field is gone";
    EXPECT_EQ(grid->ColumnByIndex(1).FieldName(), "CUST_ID");
    EXPECT_TRUE(grid->ColumnByIndex(2).isDummy());
    // The column shows the title given in its line, compared as big5 text.
    EXPECT_EQ(grid->ColumnByIndex(1).DisplayLabel(), big5("編號"));

    const int w = QFontMetrics(grid->font()).horizontalAdvance(QLatin1Char('0'));
    const int titleWidth = QFontMetrics(grid->TitleFont()).horizontalAdvance(QStringLiteral("名稱")) + 4;
    // The line's 20 characters, each as wide as '0' in the grid font, plus 4 give the width. The
    // title's width plus 4 takes over if it is larger.
    EXPECT_EQ(grid->columnWidth(0), std::max(20 * w + 4, titleWidth)) << "width from the line, not the field";

    // A new title goes to the line; the dataset's field keeps its own label.
    grid->ColumnByIndex(0).setDisplayLabel(big5("客戶名稱"));
    // The third tab-separated part of the first line now holds the new title.
    EXPECT_EQ(grid->Selected()[0].section(QLatin1Char('\t'), 2, 2), QStringLiteral("客戶名稱"));
    EXPECT_EQ(grid->ColumnByIndex(0).DisplayLabel(), big5("客戶名稱"));
    EXPECT_EQ(cds->fieldByName("CUST_NAME")->displayLabel(), "");

    // Switching back rebuilds the columns from the dataset's visible fields.
    grid->setUseTFields(true);
    EXPECT_EQ(grid->FieldCount(), 2);
    EXPECT_EQ(grid->Fields(0)->fieldName(), "CUST_ID") << "back to the dataset's fields in their order";
}

// A customer list that, like a forward-reading cursor, does not number its records.
class UnnumberedDataSet : public TClientDataSet {
public:
    // Returning false makes the grid use the three-position scroll bar instead of record numbers.
    bool isSequenced() const override { return false; }
};

TEST_F(GridInput, ScrollBarOfADatasetThatDoesNotNumberItsRecords)
{
    UnnumberedDataSet cds;
    cds.fieldDefs().add("CUST_ID", FieldType::String, 10);
    cds.createDataSet();
    // This builds thirty records, C1 to C30, then goes back to the first.
    for (int i = 1; i <= 30; ++i) {
        cds.append();
        cds.fieldByName("CUST_ID")->setAsString("C" + std::to_string(i));
        cds.post();
    }
    cds.first();
    source.setDataSet(&cds);
    showRows(5);
    QScrollBar* bar = grid->verticalScrollBar();
    EXPECT_EQ(bar->minimum(), 0);
    // The range is 0 to 4, and moving 10 from the first record puts record 11 between the ends, at
    // 2.
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(bar->value(), 0) << "at the beginning";
    cds.moveBy(10);
    EXPECT_EQ(bar->value(), 2) << "between";
    cds.last();
    EXPECT_EQ(bar->value(), 4) << "at the end";

    // Letting the thumb go at a position: first, a page back, nothing, a page on, last.
    struct Drop {
        int position;
        int recNo;
    };
    // Starting from record 15 with 5 rows, a drop at 1 goes a page back to 10 and 3 a page on to
    // 15. A drop at 2 leaves the record, 4 goes to the last (30), and 0 to the first.
    cds.setRecNo(15);
    for (const Drop& drop : {Drop{1, 10}, Drop{3, 15}, Drop{2, 15}, Drop{4, 30}, Drop{0, 1}}) {
        {
            // The blocker keeps the position change itself from signalling, so the grid reacts
            // only to the triggered SliderMove.
            const QSignalBlocker block(bar);
            bar->setSliderPosition(drop.position);
        }
        bar->triggerAction(QAbstractSlider::SliderMove);
        EXPECT_EQ(cds.recNo(), drop.recNo) << "thumb at " << drop.position;
    }
    // From record 1, a page step moves on by the 5 visible rows.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(cds.recNo(), 6);
}

TEST_F(GridInput, WheelTurnsBelowOneStepAddUp)
{
    auto cds = memoryCustomers(20);
    source.setDataSet(cds.get());
    showRows(5);
    struct Turn {
        int delta;
        int recNo;
    };
    // A step takes 120 units: three turns of −40 make one step, and −200 makes one step with 80
    // kept, which −40 then completes. Upwards, two turns of 60 add up the same way. In the last
    // three turns, the first 60 drops the −60 left over rather than cancelling against it, and the
    // second 60 completes the step.
    const Turn turns[] = {
        {-40, 1}, {-40, 1}, {-40, 2},   // three thirds of a step down
        {-200, 3},                       // one step, 80 left over
        {-40, 4},                        // with the 80: one more
        {60, 4},  {60, 3},               // up
        {-60, 3}, {60, 3}, {60, 2},      // turning back drops what was left of the other way
    };
    for (const Turn& turn : turns) {
        wheel(turn.delta);
        EXPECT_EQ(cds->recNo(), turn.recNo) << "after " << turn.delta;
    }
}

TEST_F(GridInput, BelowTheLastRecordTheIndicatorColumnShowsTheBackground)
{
    // With no picture, the grid's own colour, red, shows where no cell is drawn.
    grid->PaintOptions().setBackgroundBitmap(QImage());
    grid->setColor(kRed);
    auto cds = memoryCustomers(2);
    source.setDataSet(cds.get());
    showRows(5);
    const QImage image = grid->render();
    // Indicator cells of records take the title colour. Below the second record, from row 2 down
    // to the bottom of the viewport, the indicator column shows the red background instead.
    const QRgb fixed = SystemColors::fromColorValue(grid->TitleColor()).rgb();
    const int x = grid->indicatorWidth() / 2;
    EXPECT_EQ(image.pixel(x, grid->titleRowHeight() + grid->dataRowHeight() + 2), fixed) << "second record";
    EXPECT_EQ(image.pixel(x, grid->titleRowHeight() + 2 * grid->dataRowHeight() + 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(x, grid->viewport()->height() - 2), qRgb(255, 0, 0));
}

TEST_F(GridInput, TheBackgroundIsStretchedOverTheWholeGridScrollBarsIncluded)
{
    // The 2 by 1 picture, red then blue, is stretched so the colour changes at the middle of
    // whatever it spans.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    grid->PaintOptions().setBackgroundBitmap(picture);
    grid->PaintOptions().setBackgroundDrawStyle(bdsStretch);
    grid->PaintOptions().setBackgroundOptions(coFillDataCells);
    showRows(5);
    const int scrollBarWidth = grid->width() - grid->viewport()->width();
    // Over the viewport alone, the change would fall at least 3 pixels left of half the grid
    // width, where half − 2 would already be blue. A scroll bar at least 6 wide therefore lets the
    // check tell the two extents apart.
    ASSERT_GE(scrollBarWidth, 6);
    const QImage image = grid->render();
    const int half = grid->width() / 2;
    const int y = grid->titleRowHeight() + 10;
    EXPECT_EQ(image.pixel(half - 2, y), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(half + 1, y), qRgb(0, 0, 255));
}

}
