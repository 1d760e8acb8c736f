/*
 * Implements a read-only, data-aware grid on a Qt scroll area: a data link forwards dataset
 * notices to the grid, which rebuilds its field map, columns and widths in layoutGrid and repaints
 * rows by pointing the link's active record at each buffered row in turn. Columns come either from
 * the dataset's visible fields (UseTFields) or from the tab-separated lines of Selected, whose
 * first part names a field, the second gives a width in characters and the third a title. The
 * vertical scroll bar moves the dataset record by record rather than moving pixels. Painting goes
 * through an offscreen image and a cached set of background copies, which invalidateBackground
 * marks stale. A column resize writes its width back to the field or the Selected line and then
 * re-lays the grid.
 */
#include "TwwDBGrid.h"

#include "Application.h"
#include "DataSet.h"
#include "DataSource.h"
#include "Field.h"
#include "GridGeometry.h"
#include "IndicatorImages.h"
#include "SystemColors.h"
#include "TextCodec.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {
// Distance from a title boundary within which a press starts resizing that column.
constexpr int kResizeGrip = 3;

// Increments a counter for the lifetime of a scope.
class CounterScope {
public:
    // Used as a reentrancy guard: layoutGrid returns at once while layoutGuard_ is above zero, so
    // nested re-layouts started inside the scope are skipped.
    explicit CounterScope(int& counter) : counter_(counter) { ++counter_; }
    ~CounterScope() { --counter_; }

private:
    int& counter_;
};

// Shows another buffered record through the fields for a scope, then the current one again.
class ActiveRecordScope {
public:
    // The active record is read before any setActiveRecord call in the scope. The destructor
    // restores it even when the scoped code returns early, so painting and cellText can walk other
    // buffer rows.
    explicit ActiveRecordScope(TDataLink& link) : link_(link), saved_(link.activeRecord()) {}
    ~ActiveRecordScope() { link_.setActiveRecord(saved_); }

private:
    TDataLink& link_;
    int saved_;
};

// Stored colours may be references made by SystemColors::reference, as titleColor_ and color_ are
// by default, so they are turned into a QColor only when used.
QColor colorOf(std::uint32_t value)
{
    return SystemColors::fromColorValue(value);
}

// Callers must pass a non-null field. paintDataCell reaches this only after returning on empty
// text, and a null field always gives empty text.
bool rightAligned(const TField* field)
{
    switch (field->dataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
        return true;
    default:
        return false;
    }
}
}

// ------------------------------------------------------------------ columns and data link

std::string TwwColumn::DisplayLabel() const
{
    // The dummy column, and a column with no grid, have no label.
    if (dummy_ || !grid_)
        return {};
    // Finds the grid column whose field has this column's name. With UseTFields the label is the
    // field's display name, otherwise it is the column title converted back through TextCodec. A
    // name matching no column gives an empty string.
    for (int i = 0; i < grid_->FieldCount(); ++i)
        if (TField* f = grid_->Fields(i); f && f->fieldName() == fieldName_)
            return grid_->UseTFields() ? f->displayName() : TextCodec::toCp950(grid_->columnTitle(i));
    return {};
}

void TwwColumn::setDisplayLabel(const std::string& label)
{
    // Writes go through the grid so that Selected and, with UseTFields, the field's own label stay
    // in step; the dummy column ignores them.
    if (dummy_ || !grid_)
        return;
    grid_->setColumnTitle(*this, label);
}

// Each data-link notice goes unchanged to the grid's matching link handler.
void TwwGridDataLink::activeChanged() { grid_.linkActiveChanged(); }
void TwwGridDataLink::layoutChanged() { grid_.linkLayoutChanged(); }
void TwwGridDataLink::dataSetChanged() { grid_.linkDataSetChanged(); }
void TwwGridDataLink::dataSetScrolled(int distance) { grid_.linkDataSetScrolled(distance); }
void TwwGridDataLink::recordChanged(TField* field) { grid_.linkRecordChanged(field); }
void TwwGridDataLink::editingChanged() { grid_.linkEditingChanged(); }

// ------------------------------------------------------------------ construction

TwwDBGrid::TwwDBGrid(QWidget* parent, TComponent* owner)
    : QAbstractScrollArea(parent),
      TComponent(owner),
      dataLink_(*this),
      dummyColumn_(this, {}, true),
      titleColor_(SystemColors::reference(SystemColor::ButtonFace)),
      color_(SystemColors::reference(SystemColor::Window)),
      paintOptions_([this] { invalidateBackground(); })
{
    // Paired with IndicatorImages::release in the destructor.
    IndicatorImages::acquire();
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // The vertical bar stays on even with few records, since updateVerticalScrollBar sets its
    // range from the dataset's state and not from any pixel height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Every paint fills its whole area first (paintGrid fills the background before anything
    // else), so Qt need not clear the viewport beforehand.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking lets mouseMoveEvent switch to the split cursor over title boundaries while no
    // button is held.
    viewport()->setMouseTracking(true);
    titleFont_ = font();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screenDepth_ = screen->depth();
    // Bar actions become dataset moves in scrollAction; the thumb's release goes to thumbReleased,
    // which acts only for datasets that are not sequenced.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            guarded([this](int action) { scrollAction(action); }));
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, guarded([this] { thumbReleased(); }));
    // During loading layoutGrid returns early; loaded() lays out again once the properties are in
    // place.
    layoutGrid();
}

TwwDBGrid::~TwwDBGrid()
{
    // Unregisters from the source and detaches the link before destruction, so neither of them
    // refers to this grid afterwards.
    if (TDataSource* source = DataSource())
        source->removeFreeNotification(this);
    dataLink_.setDataSource(nullptr);
    IndicatorImages::release();
}

void TwwDBGrid::setDataSource(TDataSource* source)
{
    // Setting the same source again does nothing, which avoids a needless re-layout.
    if (source == DataSource())
        return;
    // The old source is unregistered before the link switches and the new one registers
    // afterwards, so notification() only compares against the current source.
    if (TDataSource* old = DataSource())
        old->removeFreeNotification(this);
    dataLink_.setDataSource(source);
    if (source)
        source->freeNotification(this);
    layoutGrid();
}

void TwwDBGrid::notification(TComponent* component, Operation operation)
{
    // When the linked source is being removed, the grid detaches from it; the removal of any other
    // component only passes to the base class.
    if (operation == Operation::Remove && component && component == DataSource())
        setDataSource(nullptr);
    TComponent::notification(component, operation);
}

void TwwDBGrid::loaded()
{
    // Layout is suppressed while loading, so both the layout and the background copies are built
    // here once all loaded properties are in place.
    TComponent::loaded();
    layoutGrid();
    prepareBackground();
}

TField* TwwDBGrid::Fields(int index) const
{
    const TDataSet* ds = dataSet();
    // The index is a grid column, mapped through the link's field map to a dataset field index;
    // e.g. map {0, 2, 5} makes Fields(1) return ds->field(2). An index out of range, or no
    // dataset, gives null.
    if (!ds || index < 0 || index >= FieldCount())
        return nullptr;
    return ds->field(dataLink_.fieldMap()[static_cast<size_t>(index)]);
}

TwwColumn& TwwDBGrid::ColumnByIndex(int index)
{
    // Callers always get a reference: an index with no field maps to dummyColumn_, whose label
    // calls do nothing.
    const TField* field = Fields(index);
    if (!field)
        return dummyColumn_;
    // Without UseTFields the columns are the lines of Selected, one each, in order.
    if (!useTFields_)
        return index < ColumnCount() ? *columns_[static_cast<size_t>(index)] : dummyColumn_;
    // With UseTFields the column is found by matching field name; the first match wins.
    for (auto& column : columns_)
        if (column->FieldName() == field->fieldName())
            return *column;
    return dummyColumn_;
}

QString TwwDBGrid::columnTitle(int column) const
{
    const TField* field = Fields(column);
    if (!field)
        return {};
    // Without UseTFields the third tab-separated part of the field's Selected line is the title,
    // e.g. "NAME\t20\tCustomer" gives "Customer". A line with fewer parts, or UseTFields being on,
    // falls back to the field's display name.
    if (!useTFields_) {
        const int line = selectedLineOf(TextCodec::fromCp950(field->fieldName()));
        const QStringList parts = line >= 0 ? selected_[line].split(QLatin1Char('\t')) : QStringList();
        if (parts.size() >= 3)
            return parts[2];
    }
    return TextCodec::fromCp950(field->displayName());
}

int TwwDBGrid::columnDisplayWidth(int column) const
{
    const TField* field = Fields(column);
    if (!field)
        return -1;
    // The width is in characters. Without UseTFields the second part of the Selected line wins
    // when it parses as an integer: "NAME\t20\tCustomer" gives 20, while "NAME\t\tCustomer" fails
    // and falls back to the field's display width. -1 means there is no field.
    if (!useTFields_) {
        const int line = selectedLineOf(TextCodec::fromCp950(field->fieldName()));
        const QStringList parts = line >= 0 ? selected_[line].split(QLatin1Char('\t')) : QStringList();
        bool ok = false;
        const int width = parts.size() >= 2 ? parts[1].trimmed().toInt(&ok) : 0;
        if (ok)
            return width;
    }
    return field->displayWidth();
}

int TwwDBGrid::selectedLineOf(const QString& fieldName) const
{
    // Compares the first tab-separated part case-insensitively and returns the first matching
    // line, so a later duplicate line for the same field is never read; a line with no tab is
    // compared as a whole. Gives -1 when nothing matches.
    for (int i = 0; i < selected_.size(); ++i)
        if (selected_[i].section(QLatin1Char('\t'), 0, 0).compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TwwDBGrid::setSelected(const QStringList& lines)
{
    selected_ = lines;
    // Selected re-lays the grid only while it drives the columns; with UseTFields the lines are
    // just stored for a later switch.
    if (!useTFields_)
        layoutGrid();
}

// Switching the column source rebuilds the field map, the columns and the widths.
void TwwDBGrid::setUseTFields(bool use)
{
    if (use == useTFields_)
        return;
    useTFields_ = use;
    layoutGrid();
}

// ------------------------------------------------------------------ settings

void TwwDBGrid::setOptions(TwwDBGridOptions options)
{
    // Options affect row and title heights and the title width limit, so any change re-lays the
    // whole grid.
    options_ = options;
    layoutGrid();
}

void TwwDBGrid::setTitleFont(const QFont& font)
{
    titleFont_ = font;
    layoutGrid();
}

void TwwDBGrid::setTitleColor(std::uint32_t color)
{
    titleColor_ = color;
    invalidateBackground();
}

void TwwDBGrid::setTitleLines(int lines)
{
    // Zero or negative counts become a single title line.
    titleLines_ = std::max(1, lines);
    layoutGrid();
}

void TwwDBGrid::setColor(std::uint32_t color)
{
    color_ = color;
    // The grid colour is used only for the plain paint fill, not for the background copies, so a
    // repaint is enough.
    viewport()->update();
}

void TwwDBGrid::setRowHeightPercent(int percent)
{
    // Clamped to 1 so a zero or negative percent cannot give zero-height rows; layoutGrid also
    // keeps rowHeight_ at 1 or more, and mouse handling divides by it.
    rowHeightPercent_ = std::max(1, percent);
    layoutGrid();
}

bool TwwDBGrid::ShowHorzScrollBar() const
{
    // Shown means any policy but AlwaysOff; turning it on restores AsNeeded, the constructor's
    // setting.
    return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void TwwDBGrid::setShowHorzScrollBar(bool show)
{
    setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TwwDBGrid::setScreenDepth(int depth)
{
    screenDepth_ = depth;
    // The depth is part of the background request, so the cached copies must be rebuilt.
    invalidateBackground();
}

int TwwDBGrid::columnWidth(int index) const
{
    // Indexes out of range read as width 0 instead of failing.
    return index >= 0 && index < static_cast<int>(columnWidths_.size()) ? columnWidths_[static_cast<size_t>(index)]
                                                                        : 0;
}

// ------------------------------------------------------------------ re-laying

void TwwDBGrid::layoutGrid()
{
    // Nested calls return at once, such as those reached while setColumnTitle holds the guard.
    // During loading, loaded() does the layout later.
    if (isLoading() || layoutGuard_ > 0)
        return;
    // The guard stays raised until return, so anything called below that reaches layoutGrid again
    // does nothing.
    CounterScope guard(layoutGuard_);

    const QFontMetrics dataMetrics(font());
    const QFontMetrics titleMetrics(titleFont_);
    // The row line counts toward the height unless dgRowLinesDisableFixed is set without
    // dgRowLines; with neither flag set it still counts.
    const bool countRowLine = (options_ & dgRowLines) || !(options_ & dgRowLinesDisableFixed);
    rowHeight_ = std::max(1, GridGeometry::dataRowHeight(dataMetrics.height(), countRowLine, rowHeightPercent_));
    // With dgTitles off there is no title row at all, and data row 0 starts at y = 0.
    titleHeight_ = (options_ & dgTitles) ? GridGeometry::titleRowHeight(titleMetrics.height(), titleLines_) : 0;

    // The field map is rebuilt from scratch. With UseTFields it holds the indexes of visible
    // fields in dataset order, e.g. fields A, B (hidden), C give {0, 2}. With no dataset it stays
    // empty and Selected is left alone.
    std::vector<int>& map = dataLink_.fieldMap();
    map.clear();
    if (const TDataSet* ds = dataSet(); ds && useTFields_) {
        for (int i = 0; i < ds->fieldCount(); ++i)
            if (ds->field(i)->visible())
                map.push_back(i);
    } else if (ds) {
        // The lines of Selected name the columns; a line naming no field of the open dataset
        // goes.
        for (int line = 0; line < selected_.size();) {
            // Columns follow the order of the lines in Selected, not the dataset's field order.
            const QString name = selected_[line].section(QLatin1Char('\t'), 0, 0);
            int index = -1;
            for (int i = 0; i < ds->fieldCount() && index < 0; ++i)
                if (TextCodec::fromCp950(ds->field(i)->fieldName()).compare(name, Qt::CaseInsensitive) == 0)
                    index = i;
            // Unmatched lines are removed from Selected itself. The index is not advanced after a
            // removal, because the next line has moved into that place.
            if (index < 0) {
                selected_.removeAt(line);
                continue;
            }
            map.push_back(index);
            ++line;
        }
    }

    // Columns are rebuilt as new objects each time, so TwwColumn references taken before a
    // re-layout no longer refer to live columns.
    std::vector<std::unique_ptr<TwwColumn>> columns;
    for (int i = 0; i < FieldCount(); ++i)
        columns.push_back(std::make_unique<TwwColumn>(this, Fields(i)->fieldName()));
    columns_ = std::move(columns);
    // Keeps the current column within 0..FieldCount()-1; with no fields it becomes 0.
    currentCol_ = std::clamp(currentCol_, 0, std::max(0, FieldCount() - 1));

    // Order matters: widths come first because the horizontal range depends on them, and the row
    // count comes before the vertical bar, which uses visibleRows_.
    computeColumnWidths();
    updateRowCount();
    updateVerticalScrollBar();
    viewport()->update();
}

void TwwDBGrid::computeColumnWidths()
{
    const QFontMetrics dataMetrics(font());
    const QFontMetrics titleMetrics(titleFont_);
    // Data widths are measured in widths of the digit 0, since display widths are counts of
    // characters.
    const int zeroWidth = dataMetrics.horizontalAdvance(QLatin1Char('0'));
    // Titles take part in the width only when titles are shown and dgNoLimitColSize is off;
    // GridGeometry decides how the two widths combine.
    const bool titlesLimit = (options_ & dgTitles) && !(options_ & dgNoLimitColSize);
    columnWidths_.clear();
    // At least one width is stored, so even with no fields the total width, and thus the
    // horizontal range, holds one default column; -1 stands for no field.
    for (int i = 0; i < std::max(1, FieldCount()); ++i) {
        const TField* field = Fields(i);
        const int dataWidth = GridGeometry::dataColumnWidth(zeroWidth, field ? columnDisplayWidth(i) : -1);
        int titleWidth = 0;
        if (field && titlesLimit)
            titleWidth = GridGeometry::titleColumnWidth(
                columnTitle(i), [&titleMetrics](const QString& part) { return titleMetrics.horizontalAdvance(part); });
        columnWidths_.push_back(GridGeometry::columnWidth(dataWidth, titleWidth, titlesLimit));
    }
    // The horizontal range follows the new total of widths.
    updateHorizontalScrollBar();
}

void TwwDBGrid::updateRowCount()
{
    // The link buffers as many records as rows fit under the title, so each visible row has one
    // buffer slot.
    visibleRows_ = GridGeometry::visibleDataRows(viewport()->height(), titleHeight_, rowHeight_);
    dataLink_.setBufferCount(visibleRows_);
    // Resets the baseline that linkDataSetScrolled compares against, so the next scroll notice
    // repaints relative to the current active record.
    lastActiveRecord_ = dataLink_.activeRecord();
}

void TwwDBGrid::updateVerticalScrollBar()
{
    GridScrollBar::DataState state;
    // With no dataset the default state is passed on.
    if (const TDataSet* ds = dataSet()) {
        state.numbersRecords = ds->isSequenced();
        state.recordCount = ds->recordCount();
        state.recNo = ds->recNo();
        state.inserting = ds->state() == TDataSetState::dsInsert;
        state.bof = ds->bof();
        state.eof = ds->eof();
    }
    const GridScrollBar::Info info = GridScrollBar::compute(state, visibleRows_, scrollInfo_.position);
    // The bar is rewritten only when the computed info differs, except for the first call, which
    // always writes.
    if (scrollInfoWritten_ && info == scrollInfo_)
        return;
    scrollInfo_ = info;
    scrollInfoWritten_ = true;
    QScrollBar* bar = verticalScrollBar();
    // Signals are blocked so that setting the range and value does not reach scrollContentsBy or
    // any other listener as a user move.
    const QSignalBlocker block(bar);
    // The thumb filling the whole bar leaves nothing to scroll.
    const bool full = info.page >= info.max - info.min;
    // E.g. min 0, max 4, page 5: the page covers the span of 4, so the range collapses to 0..0 and
    // the thumb cannot travel.
    bar->setRange(info.min, full ? info.min : GridScrollBar::lastPosition(info));
    bar->setPageStep(std::max(1, info.page));
    bar->setValue(info.position);
}

void TwwDBGrid::updateHorizontalScrollBar()
{
    QScrollBar* bar = horizontalScrollBar();
    // The indicator column stays fixed, so only the width right of it shows data. E.g. viewport
    // 400, indicator 12 and columns totalling 600 give range 0..212 and page 388.
    const int visibleWidth = std::max(0, viewport()->width() - indicatorWidth());
    bar->setRange(0, std::max(0, totalColumnsWidth() - visibleWidth));
    bar->setPageStep(std::max(1, visibleWidth));
    bar->setSingleStep(8);
    // Re-reads the offset because setRange may have clamped the bar's value.
    horizontalOffset_ = bar->value();
}

// ------------------------------------------------------------------ data-link notices

void TwwDBGrid::linkActiveChanged()
{
    layoutGrid();
    // The bar is updated again here because layoutGrid may have returned early, while loading or
    // when nested.
    updateVerticalScrollBar();
}

void TwwDBGrid::linkLayoutChanged()
{
    layoutGrid();
}

void TwwDBGrid::linkDataSetChanged()
{
    // The contents or the count changed without a field-layout change, so the buffer size and the
    // bar are refreshed and everything is repainted.
    updateRowCount();
    updateVerticalScrollBar();
    viewport()->update();
}

void TwwDBGrid::linkDataSetScrolled(int distance)
{
    // After a scroll by distance rows, the previously active record sits at row oldActive -
    // distance, and that row repaints to clear its old highlight. E.g. active 3, scroll by 2: row
    // 1 and the new active row repaint.
    const int oldActive = lastActiveRecord_;
    lastActiveRecord_ = dataLink_.activeRecord();
    updateVerticalScrollBar();
    // A jump past the visible rows shares no rows with the old view, so a full repaint replaces
    // scrolling.
    if (std::abs(distance) > visibleRows_) {
        viewport()->update();
        return;
    }
    // Odd distances flip which screen rows count as alternate, so the alternating colours stay
    // with records; e.g. after scrolling by 1 the record that was on row 1 is on row 0 and keeps
    // its colour.
    if (distance % 2 != 0)
        rowParity_ = !rowParity_;
    if (distance != 0) {
        if (paintOptions_.FastRecordScrolling()) {
            const QRect rows(0, titleHeight_, viewport()->width(), visibleRows_ * rowHeight_);
            // Moves the data-row pixels up by distance rows, or down when distance is negative; Qt
            // repaints only the strip left uncovered.
            viewport()->scroll(0, -distance * rowHeight_, rows);
        } else {
            // Without fast scrolling, everything below the title row repaints.
            viewport()->update(QRect(0, titleHeight_, viewport()->width(), viewport()->height() - titleHeight_));
        }
    }
    viewport()->update(rowRect(oldActive - distance));
    viewport()->update(rowRect(lastActiveRecord_));
    viewport()->update(indicatorRect(oldActive - distance));
    viewport()->update(indicatorRect(lastActiveRecord_));
    // A screen reader follows the current row.
    if (QAccessible::isActive() && FieldCount() > 0) {
        QAccessibleEvent moved(this, QAccessible::Selection);
        // Child indexes count cells row by row, e.g. 4 fields, active row 2, column 1 give 9.
        moved.setChild(lastActiveRecord_ * FieldCount() + std::clamp(currentCol_, 0, FieldCount() - 1));
        QAccessible::updateAccessibility(&moved);
    }
}

QString TwwDBGrid::cellText(int row, int column)
{
    if (row < 0 || row >= shownRowCount() || column < 0 || column >= FieldCount())
        return {};
    // Reads any shown row without moving the dataset by pointing the link briefly at that buffer
    // row; requests out of range return empty before this point.
    ActiveRecordScope keep(dataLink_);
    dataLink_.setActiveRecord(row);
    const TField* field = Fields(column);
    return field ? TextCodec::fromCp950(field->displayText()) : QString();
}

QRect TwwDBGrid::cellRect(int row, int column) const
{
    // Only the column is checked; the row may lie off screen, and the positions match those used
    // in painting.
    if (column < 0 || column >= static_cast<int>(columnWidths_.size()))
        return {};
    return {columnLeft(column), titleHeight_ + row * rowHeight_, columnWidths_[static_cast<size_t>(column)], rowHeight_};
}

void TwwDBGrid::makeRowCurrent(int row)
{
    TDataSet* ds = dataSet();
    if (!ds || row < 0 || row >= shownRowCount())
        return;
    // Moves by the distance from the active buffer row, e.g. active 2 and row 5 move 3 records
    // forward.
    dispatch([&] { ds->moveBy(row - dataLink_.activeRecord()); });
}

void TwwDBGrid::linkRecordChanged(TField*)
{
    // Only the active record's values changed, so only its row repaints, whichever field changed.
    viewport()->update(rowRect(dataLink_.activeRecord()));
}

void TwwDBGrid::linkEditingChanged()
{
    // Entering or leaving edit changes only the active row's indicator icon.
    viewport()->update(indicatorRect(dataLink_.activeRecord()));
}

void TwwDBGrid::setColumnTitle(const TwwColumn& column, const std::string& label)
{
    if (column.isDummy())
        return;
    // Holding the guard makes any layout notice set off by the label change skip layoutGrid, so
    // columns_, which the caller's column may belong to, is not rebuilt; the widths are recomputed
    // directly instead.
    CounterScope guard(layoutGuard_);
    const QString fieldName = TextCodec::fromCp950(column.FieldName());
    // Every Selected line for the field that has a title part is rewritten, whatever UseTFields
    // is; lines with fewer than three parts are left as they are.
    for (QString& line : selected_) {
        QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() >= 3 && parts[0].compare(fieldName, Qt::CaseInsensitive) == 0) {
            parts[2] = TextCodec::fromCp950(label);
            line = parts.join(QLatin1Char('\t'));
        }
    }
    // With UseTFields the title comes from the field, so the label is stored there as well.
    if (useTFields_)
        if (TDataSet* ds = dataSet())
            if (TField* field = ds->findField(column.FieldName()))
                field->setDisplayLabel(label);
    computeColumnWidths();
    viewport()->update();
}

// ------------------------------------------------------------------ background

void TwwDBGrid::invalidateBackground()
{
    // The copies are rebuilt lazily on their next use, in paintGrid when a picture is set or
    // through backgroundCopies.
    backgroundDirty_ = true;
    viewport()->update();
}

void TwwDBGrid::prepareBackground()
{
    // Gathers into one request every paint option the copies depend on; any setter changing one of
    // them must call invalidateBackground.
    GridBackground::Request request;
    request.picture = paintOptions_.BackgroundBitmap();
    request.style = paintOptions_.BackgroundDrawStyle();
    // Over the grid's outer size, scroll bars included, as the picture is stretched or
    // centred; the cells copy from it at their own positions.
    request.size = size();
    request.screenDepth = screenDepth_;
    request.alternatingRowColor = paintOptions_.AlternatingRowColor();
    // True when any alternating region flag is set, tested against the empty flag set.
    request.alternatingRegions = paintOptions_.AlternatingRowRegions() != TwwAlternatingRowRegions();
    request.activeRecordColor = paintOptions_.ActiveRecordColor();
    request.titleColor = SystemColors::toColorValue(colorOf(titleColor_));
    request.fixedColorNone = titleColor_ == GridBackground::clNone;
    request.titleHeight = titleHeight_;
    const TwwBackgroundOptions options = paintOptions_.BackgroundOptions();
    request.blendFixedRow = options & coBlendFixedRow;
    request.blendFixedColumn = options & coBlendFixedColumn;
    request.blendActiveRecord = options & coBlendActiveRecord;
    request.blendAlternatingRow = options & coBlendAlternatingRow;
    // The copies hold background, title-row, fixed-column and alternating-row images; the paint
    // code fills a plain colour wherever one of them is null.
    copies_ = GridBackground::prepare(request);
    backgroundDirty_ = false;
}

const GridBackground::Copies& TwwDBGrid::backgroundCopies()
{
    if (backgroundDirty_)
        prepareBackground();
    return copies_;
}

// ------------------------------------------------------------------ geometry helpers

int TwwDBGrid::totalColumnsWidth() const
{
    int total = 0;
    for (int w : columnWidths_)
        total += w;
    return total;
}

int TwwDBGrid::columnLeft(int column) const
{
    // Starts from dataLeft(), so the same offset applies to every column. Passing FieldCount()
    // gives the right edge of the last column, which paintGrid uses for the strip to its right.
    int x = dataLeft();
    for (int i = 0; i < column && i < static_cast<int>(columnWidths_.size()); ++i)
        x += columnWidths_[static_cast<size_t>(i)];
    return x;
}

int TwwDBGrid::columnAt(int x) const
{
    // Points over the indicator, and points right of the last column, give -1.
    if (x < indicatorWidth())
        return -1;
    int left = dataLeft();
    for (int i = 0; i < FieldCount(); ++i) {
        const int right = left + columnWidths_[static_cast<size_t>(i)];
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

QRect TwwDBGrid::rowRect(int row) const
{
    // No bounds check: linkDataSetScrolled passes rows that may lie above or below the view.
    return {0, titleHeight_ + row * rowHeight_, viewport()->width(), rowHeight_};
}

QRect TwwDBGrid::indicatorRect(int row) const
{
    return {0, titleHeight_ + row * rowHeight_, indicatorWidth(), rowHeight_};
}

// ------------------------------------------------------------------ painting

QImage TwwDBGrid::render()
{
    // The image is at least 1x1 so an empty viewport still gives a valid image; it is drawn by the
    // same paintGrid as the screen.
    QImage image(viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&image);
    paintGrid(painter, image.rect());
    return image;
}

void TwwDBGrid::paintEvent(QPaintEvent* event)
{
    dispatch([&] {
        // The buffer is recreated only when the size changes, so pixels outside the event's area
        // keep the previous frame; only that area is repainted and copied to the screen.
        if (offscreen_.size() != viewport()->size())
            offscreen_ = QImage(viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        const QRect area = event->rect();
        {
            QPainter buffer(&offscreen_);
            // The clip keeps the rest of the buffer intact.
            buffer.setClipRect(area);
            paintGrid(buffer, area);
        }
        QPainter screen(viewport());
        screen.drawImage(area.topLeft(), offscreen_, area);
    });
}

void TwwDBGrid::paintFixedCell(QPainter& painter, const QRect& rect)
{
    // The fixed-column copy is drawn at the cell's own position, so a picture lines up across
    // cells; without it the title colour fills the cell.
    if (!copies_.fixedColumn.isNull())
        painter.drawImage(rect.topLeft(), copies_.fixedColumn, rect);
    else
        painter.fillRect(rect, colorOf(titleColor_));
}

void TwwDBGrid::paintGrid(QPainter& painter, const QRect& area)
{
    // Stale copies are rebuilt here only when a background picture is set.
    if (backgroundDirty_ && !paintOptions_.BackgroundBitmap().isNull())
        prepareBackground();
    // Data cells draw from the picture only with coFillDataCells; otherwise the grid colour fills
    // the area first.
    const bool fillFromPicture = !copies_.background.isNull() && (paintOptions_.BackgroundOptions() & coFillDataCells);
    if (fillFromPicture)
        painter.drawImage(area.topLeft(), copies_.background, area);
    else
        painter.fillRect(area, colorOf(color_));

    const int width = viewport()->width();
    const int height = viewport()->height();
    // With no dataset, only the title strip and the indicator column are painted over the fill.
    if (!dataSet()) {
        if (titleHeight_ > 0)
            paintFixedCell(painter, QRect(0, 0, width, titleHeight_));
        paintFixedCell(painter, QRect(0, titleHeight_, indicatorWidth(), height - titleHeight_));
        return;
    }

    // Title row.
    if (titleHeight_ > 0) {
        if (indicatorWidth() > 0)
            paintFixedCell(painter, QRect(0, 0, indicatorWidth(), titleHeight_));
        painter.save();
        // The clip keeps title cells from drawing over the fixed indicator cell when columns are
        // offset to the left.
        painter.setClipRect(QRect(indicatorWidth(), 0, width - indicatorWidth(), titleHeight_).intersected(area));
        for (int c = 0; c < FieldCount(); ++c) {
            const QRect cell(columnLeft(c), 0, columnWidths_[static_cast<size_t>(c)], titleHeight_);
            if (cell.intersects(area))
                paintTitleCell(painter, cell, c);
        }
        painter.restore();
    }

    // Data rows.
    const int records = dataLink_.recordCount();
    // active is taken before the loop, because the loop below moves the link's active record row
    // by row.
    const int active = dataLink_.activeRecord();
    const bool focused = hasFocus();
    {
        // Each row is painted with the link pointed at it, so field display texts show that row's
        // record.
        ActiveRecordScope keep(dataLink_);
        for (int r = 0; r < records; ++r) {
            const QRect row = rowRect(r);
            if (!row.intersects(area))
                continue;
            dataLink_.setActiveRecord(r);
            painter.save();
            painter.setClipRect(QRect(indicatorWidth(), row.top(), width - indicatorWidth(), row.height()).intersected(area));
            for (int c = 0; c < FieldCount(); ++c) {
                const QRect cell(columnLeft(c), row.top(), columnWidths_[static_cast<size_t>(c)], rowHeight_);
                // Skips cells lying wholly under the indicator, past the right edge, or outside
                // the area.
                if (cell.right() < indicatorWidth() || cell.left() >= width || !cell.intersects(area))
                    continue;
                paintDataCell(painter, cell, r, c, cellSelected(r, c));
            }
            painter.restore();
        }
    }
    // Indicator cells for the rows there are (an empty dataset still has its one empty row);
    // below them the background shows.
    if (indicatorWidth() > 0)
        for (int r = 0; r < std::max(records, 1); ++r)
            if (indicatorRect(r).intersects(area))
                paintIndicatorCell(painter, indicatorRect(r), r < records ? r : -1);

    // Right of the last column, from the title row down.
    const int right = columnLeft(FieldCount());
    // Fills from y = 0 so the title row right of the last column gets the fixed colour as well;
    // its left edge never goes under the indicator.
    if (right < width)
        paintFixedCell(painter, QRect(std::max(right, indicatorWidth()), 0, width - right, height));

    // No lines while HideAllLines; the current cell gets its focus frame.
    if (focused && records > 0 && active >= 0 && active < records && FieldCount() > 0) {
        // With dgRowSelect the frame goes round the whole row of cells.
        const bool rowSelect = options_ & dgRowSelect;
        // With dgRowSelect the frame spans from the first column's left edge across the total of
        // the widths.
        const int frameLeft = columnLeft(rowSelect ? 0 : currentCol_);
        const int frameWidth = rowSelect ? totalColumnsWidth() : columnWidths_[static_cast<size_t>(currentCol_)];
        const QRect cell(frameLeft, rowRect(active).top(), frameWidth, rowHeight_);
        painter.save();
        // The clip keeps the frame out of the title row and the indicator column when the row or
        // column is partly scrolled away.
        painter.setClipRect(QRect(indicatorWidth(), titleHeight_, width, height));
        painter.setPen(SystemColors::color(SystemColor::Highlight));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        QPen dotted(SystemColors::color(SystemColor::HighlightText), 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
        painter.restore();
    }
}

bool TwwDBGrid::cellSelected(int row, int column) const
{
    // Without focus nothing is highlighted unless dgAlwaysShowSelection is set. Then only the
    // active row counts, and in it the current column, or every column with dgRowSelect or with an
    // active record colour set.
    if (!hasFocus() && !(options_ & dgAlwaysShowSelection))
        return false;
    if (row != dataLink_.activeRecord())
        return false;
    return column == currentCol_ || (options_ & dgRowSelect) ||
           paintOptions_.ActiveRecordColor() != GridBackground::clNone;
}

void TwwDBGrid::paintTitleCell(QPainter& painter, const QRect& rect, int column)
{
    if (!copies_.titleRow.isNull())
        painter.drawImage(rect.topLeft(), copies_.titleRow, rect);
    else
        painter.fillRect(rect, colorOf(titleColor_));
    const TField* field = Fields(column);
    if (!field)
        return;
    QString title = columnTitle(column);
    // With more than one title line each '~' starts a new line, e.g. "Unit~Price" gives two lines;
    // with one title line '~' is shown as it is.
    const int lines = titleLines_ > 1 ? title.count(QLatin1Char('~')) + 1 : 1;
    if (titleLines_ > 1)
        title.replace(QLatin1Char('~'), QLatin1Char('\n'));
    const QFontMetrics metrics(titleFont_);
    // Centres the block of lines vertically, e.g. rect height 40, line height 14 and two lines
    // give top 20 - 14 = 6.
    const int top = rect.height() / 2 - metrics.height() * lines / 2;
    painter.setFont(titleFont_);
    painter.setPen(SystemColors::color(SystemColor::WindowText));
    const QRect textRect(rect.left() + 2, rect.top() + top, rect.width() - 4, rect.height() - top);
    // Only the horizontal part of titleAlignment_ is used; the computed top sets the vertical
    // placement.
    painter.drawText(textRect, Qt::Alignment(titleAlignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignTop, title);
}

void TwwDBGrid::paintIndicatorCell(QPainter& painter, const QRect& rect, int row)
{
    paintFixedCell(painter, rect);
    // Only the active row gets an icon; rows below the buffered records arrive as -1 and keep only
    // the fixed fill.
    if (row < 0 || row != dataLink_.activeRecord())
        return;
    const TDataSet* ds = dataSet();
    // The arrow is the default icon; a dataset in edit or insert state gets the edit or insert
    // icon instead.
    Indicator which = Indicator::Arrow;
    if (ds && ds->state() == TDataSetState::dsEdit)
        which = Indicator::Edit;
    else if (ds && ds->state() == TDataSetState::dsInsert)
        which = Indicator::Insert;
    const QColor icon = colorOf(indicatorIconColor_);
    const QImage image = IndicatorImages::image(which, icon.rgb());
    painter.drawImage(rect.left() + (rect.width() - image.width()) / 2,
                      rect.top() + (rect.height() - image.height()) / 2, image);
}

void TwwDBGrid::paintDataCell(QPainter& painter, const QRect& rect, int row, int column, bool selected)
{
    const TField* field = Fields(column);
    const QString text = field ? TextCodec::fromCp950(field->displayText()) : QString();
    QColor textColor = SystemColors::color(SystemColor::WindowText);
    if (selected) {
        // Without dgRowSelect the current cell itself keeps the highlight colour.
        const std::uint32_t active = paintOptions_.ActiveRecordColor();
        // With an active record colour set, other cells of the active row take that colour; with
        // dgRowSelect every cell of the row takes it. Without such a colour every selected cell
        // uses Highlight.
        const bool ownBrush =
            active != GridBackground::clNone && ((options_ & dgRowSelect) || column != currentCol_);
        painter.fillRect(rect, ownBrush ? colorOf(active) : SystemColors::color(SystemColor::Highlight));
        textColor = SystemColors::color(SystemColor::HighlightText);
    } else if (!copies_.background.isNull() && (paintOptions_.BackgroundOptions() & coFillDataCells)) {
        // Rows alternate only when a colour and the arrDataColumns region are both set; rowParity_
        // shifts which screen rows alternate after odd scrolls. Without the picture fill nothing
        // is drawn here and paintGrid's plain fill stays.
        const bool alternate = paintOptions_.AlternatingRowColor() != GridBackground::clNone &&
                               (paintOptions_.AlternatingRowRegions() & arrDataColumns) &&
                               ((row % 2 != 0) != rowParity_);
        if (alternate && !copies_.alternatingRow.isNull())
            painter.drawImage(rect.topLeft(), copies_.alternatingRow, rect);
        else if (alternate)
            painter.fillRect(rect, colorOf(paintOptions_.AlternatingRowColor()));
        else
            painter.drawImage(rect.topLeft(), copies_.background, rect);
    }
    if (text.isEmpty())
        return;
    // field is not null here, because a null field gives empty text, which returned above.
    Qt::Alignment align = rightAligned(field) ? Qt::AlignRight : Qt::AlignLeft;
    int flags = int(align) | Qt::AlignTop;
    // Text sits at the top of the cell, inset by 2 pixels, and wraps only with dgWordWrap;
    // otherwise the cell clip cuts it.
    if (options_ & dgWordWrap)
        flags |= Qt::TextWordWrap;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(font());
    painter.setPen(textColor);
    painter.drawText(rect.adjusted(2, 2, -2, 0), flags, text);
    painter.restore();
}

// ------------------------------------------------------------------ events

void TwwDBGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The copies are laid out over the grid's outer size, so any resize makes them stale; the
    // visible row count, and with it the link's buffer size, follows the new height.
    backgroundDirty_ = true;
    updateRowCount();
    updateVerticalScrollBar();
    updateHorizontalScrollBar();
    viewport()->update();
}

void TwwDBGrid::scrollContentsBy(int, int)
{
    // Only the horizontal bar scrolls pixels; the vertical one moves the dataset.
    horizontalOffset_ = horizontalScrollBar()->value();
    // The viewport's pixels are not scrolled, so a full repaint shows the new offset.
    viewport()->update();
}

void TwwDBGrid::scrollAction(int action)
{
    TDataSet* ds = dataSet();
    if (!ds)
        return;
    // Each bar action becomes a dataset move; page steps move by visibleRows_ records.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ds->next(); break;
    case QAbstractSlider::SliderSingleStepSub: ds->prior(); break;
    case QAbstractSlider::SliderPageStepAdd: ds->moveBy(visibleRows_); break;
    case QAbstractSlider::SliderPageStepSub: ds->moveBy(-visibleRows_); break;
    case QAbstractSlider::SliderToMinimum: ds->first(); break;
    case QAbstractSlider::SliderToMaximum: ds->last(); break;
    // Dragging jumps straight to a record number only for sequenced datasets, whose thumb
    // positions run 1..recordCount; e.g. a thumb at 0 goes to record 1.
    case QAbstractSlider::SliderMove:
        if (!ds->isSequenced()) {
            // Five positions only: the thumb acts where it is let go.
            if (verticalScrollBar()->isSliderDown())
                return;
            thumbReleased();
            return;
        }
        // An empty dataset has no record to go to, and std::clamp requires recordCount to be at
        // least 1.
        if (ds->recordCount() > 0)
            ds->setRecNo(std::clamp(verticalScrollBar()->sliderPosition(), 1, ds->recordCount()));
        break;
    default: break;
    }
    // The bar is rebuilt from where the dataset ended up, and the slider is put back there with
    // signals blocked so that setting it starts no further move.
    updateVerticalScrollBar();
    const QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setSliderPosition(scrollInfo_.position);
}

void TwwDBGrid::thumbReleased()
{
    TDataSet* ds = dataSet();
    if (!ds || ds->isSequenced())
        return;
    // For datasets without record numbers, the position where the thumb was let go picks the move
    // (first, a page back, a page on, last, or none); afterwards the thumb snaps to the position
    // the dataset now gives.
    switch (GridScrollBar::thumbMove(verticalScrollBar()->sliderPosition())) {
    case GridScrollBar::ThumbMove::First: ds->first(); break;
    case GridScrollBar::ThumbMove::PageBack: ds->moveBy(-visibleRows_); break;
    case GridScrollBar::ThumbMove::PageOn: ds->moveBy(visibleRows_); break;
    case GridScrollBar::ThumbMove::Last: ds->last(); break;
    case GridScrollBar::ThumbMove::Stay: break;
    }
    updateVerticalScrollBar();
    const QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setSliderPosition(scrollInfo_.position);
}

bool TwwDBGrid::event(QEvent* event)
{
    // With dgTabs the grid moves between columns on Tab instead of passing the focus on.
    if (event->type() == QEvent::KeyPress && (options_ & dgTabs)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // This is caught in event() because Qt uses Tab and Backtab for focus changes before
        // keyPressEvent would ever see them.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TwwDBGrid::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    dispatch([&] {
        int key = event->key();
        if (OnKeyDown)
            OnKeyDown(this, key, event->modifiers());
        // The key is read after OnKeyDown has run; a key of 0 goes no further.
        if (key == 0)
            return;
        handleKey(key, event->modifiers());
    });
}

void TwwDBGrid::handleKey(int key, Qt::KeyboardModifiers shift)
{
    TDataSet* ds = dataSet();
    if (!ds)
        return;
    const bool ctrl = shift & Qt::ControlModifier;
    const bool rowSelect = options_ & dgRowSelect;
    const int active = dataLink_.activeRecord();
    const int lastColumn = std::max(0, FieldCount() - 1);
    switch (key) {
    case Qt::Key_Up:
        // Ctrl+Up goes to the first buffered row, e.g. moveBy(-3) from active row 3.
        ctrl ? void(ds->moveBy(-active)) : ds->prior();
        break;
    case Qt::Key_Down:
        // A read-only grid never appends: on the last record Down stays there.
        ctrl ? void(ds->moveBy(dataLink_.recordCount() - 1 - active)) : ds->next();
        break;
    case Qt::Key_PageUp:
        ds->moveBy(ctrl ? -active : -visibleRows_);
        break;
    case Qt::Key_PageDown:
        // Ctrl+PageDown goes to the last buffered row, e.g. 10 rows buffered and active 4 move 5
        // records on.
        ds->moveBy(ctrl ? dataLink_.recordCount() - 1 - active : visibleRows_);
        break;
    case Qt::Key_Home:
        // Home and End move to the first or last record when Ctrl is held, when there is a single
        // column, or with dgRowSelect; otherwise they choose the first or last column.
        if (ctrl || FieldCount() == 1 || rowSelect)
            ds->first();
        else
            setCurrentColumn(0);
        break;
    case Qt::Key_End:
        if (ctrl || FieldCount() == 1 || rowSelect)
            ds->last();
        else
            setCurrentColumn(lastColumn);
        break;
    case Qt::Key_Left:
        // With dgRowSelect there is no current column to change, so Left and Right move between
        // records instead.
        if (rowSelect)
            ds->prior();
        else
            setCurrentColumn(ctrl ? 0 : currentCol_ - 1);
        break;
    case Qt::Key_Right:
        if (rowSelect)
            ds->next();
        else
            setCurrentColumn(ctrl ? lastColumn : currentCol_ + 1);
        break;
    case Qt::Key_Tab:
        tabTo(!(shift & Qt::ShiftModifier));
        break;
    case Qt::Key_Backtab:
        tabTo(false);
        break;
    default:
        // Esc, Insert, Ctrl+Delete and F2 change nothing in a read-only grid; typed characters
        // start no search and no editing.
        break;
    }
}

void TwwDBGrid::tabTo(bool forward)
{
    TDataSet* ds = dataSet();
    if (!ds || FieldCount() == 0)
        return;
    // Every column has a tab stop: the dataset's fields here are neither read-only nor
    // calculated.
    if (forward) {
        // Forward past the last column wraps to column 0 of the next record unless the dataset is
        // at its end or on its last record number; backward from column 0 goes to the last column
        // of the previous record when recNo is above 1. E.g. 3 columns, column 2 on record 5 of 9:
        // Tab goes to column 0 of record 6.
        if (currentCol_ < FieldCount() - 1) {
            setCurrentColumn(currentCol_ + 1);
        } else if (!ds->eof() && ds->recNo() < ds->recordCount()) {
            setCurrentColumn(0);
            ds->next();
        }
    } else {
        if (currentCol_ > 0) {
            setCurrentColumn(currentCol_ - 1);
        } else if (ds->recNo() > 1) {
            setCurrentColumn(FieldCount() - 1);
            ds->prior();
        }
    }
}

void TwwDBGrid::setCurrentColumn(int column)
{
    const int clamped = std::clamp(column, 0, std::max(0, FieldCount() - 1));
    // When clamping gives the same column nothing happens, so Left at column 0 causes no repaint.
    if (clamped == currentCol_)
        return;
    currentCol_ = clamped;
    ensureColumnVisible(currentCol_);
    // Only the active row shows the current column, so only that row repaints.
    viewport()->update(rowRect(dataLink_.activeRecord()));
}

void TwwDBGrid::ensureColumnVisible(int column)
{
    // Adding the offset back and taking off the indicator turns the column's viewport position
    // into a bar value.
    const int left = columnLeft(column) + horizontalOffset_ - indicatorWidth();
    const int right = left + columnWidth(column);
    const int visibleWidth = viewport()->width() - indicatorWidth();
    QScrollBar* bar = horizontalScrollBar();
    // A column wider than the view is aligned by its left edge: right - visibleWidth is then
    // larger than left, so min picks left.
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + visibleWidth)
        bar->setValue(std::min(left, right - visibleWidth));
}

void TwwDBGrid::mousePressEvent(QMouseEvent* event)
{
    dispatch([&] {
        if (event->button() != Qt::LeftButton)
            return;
        // Focus is taken even over the title row or with no dataset, so keys reach the grid after
        // any left click.
        setFocus(Qt::MouseFocusReason);
        TDataSet* ds = dataSet();
        if (!ds)
            return;
        const QPoint at = event->position().toPoint();
        if (at.y() < titleHeight_) {
            if (!(options_ & dgColumnResize))
                return;
            for (int c = 0; c < FieldCount(); ++c) {
                const int boundary = columnLeft(c + 1);
                // A press within kResizeGrip pixels of a column's right edge grabs that column,
                // e.g. an edge at 120 is grabbed from 117 to 123; the first column that matches
                // wins.
                if (std::abs(at.x() - boundary) <= kResizeGrip) {
                    resizingColumn_ = c;
                    resizeWidth_ = columnWidth(c);
                    return;
                }
            }
            return;
        }
        // Integer division turns y into a buffer row, e.g. title 20, row height 18 and y 60 give
        // row 2.
        const int row = (at.y() - titleHeight_) / rowHeight_;
        // Clicks below the last buffered record do nothing.
        if (row >= dataLink_.recordCount())
            return;
        const int column = columnAt(at.x());
        // A click over the indicator or right of the columns keeps the current column but still
        // moves to the row.
        if (column >= 0)
            setCurrentColumn(column);
        ds->moveBy(row - dataLink_.activeRecord());
    });
}

void TwwDBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press moves to the row; the double click then acts on it (the dialog picks it).
    mousePressEvent(event);
    // OnDblClick fires only for a left double click on a buffered data row, not on the title row
    // or the empty space below the rows.
    if (event->button() != Qt::LeftButton || !OnDblClick || !dataSet())
        return;
    const QPoint at = event->position().toPoint();
    if (at.y() < titleHeight_ || (at.y() - titleHeight_) / rowHeight_ >= dataLink_.recordCount())
        return;
    dispatch([&] { OnDblClick(this); });
}

void TwwDBGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (resizingColumn_ >= 0) {
        // While resizing, the width follows the pointer from the column's left edge and stays at
        // least 1 pixel; only columnWidths_ changes until release.
        resizeWidth_ = std::max(1, at.x() - columnLeft(resizingColumn_));
        columnWidths_[static_cast<size_t>(resizingColumn_)] = resizeWidth_;
        viewport()->update();
        return;
    }
    bool onBoundary = false;
    // The split cursor shows only when resizing is allowed and the pointer is within the grip of a
    // boundary in the title row.
    if ((options_ & dgColumnResize) && at.y() < titleHeight_)
        for (int c = 0; c < FieldCount() && !onBoundary; ++c)
            onBoundary = std::abs(at.x() - columnLeft(c + 1)) <= kResizeGrip;
    viewport()->setCursor(onBoundary ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TwwDBGrid::mouseReleaseEvent(QMouseEvent*)
{
    if (resizingColumn_ < 0)
        return;
    const int column = resizingColumn_;
    resizingColumn_ = -1;
    dispatch([&] {
        // The column snaps to a whole number of characters, kept on the dataset's field, or
        // without UseTFields on the column's line of Selected.
        if (TField* field = Fields(column)) {
            const int zeroWidth = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
            // The dragged pixel width becomes a count of '0' characters through GridGeometry.
            const int characters = GridGeometry::displayWidthForColumnWidth(resizeWidth_, zeroWidth);
            if (useTFields_) {
                field->setDisplayWidth(characters);
            } else if (const int line = selectedLineOf(TextCodec::fromCp950(field->fieldName())); line >= 0) {
                QStringList parts = selected_[line].split(QLatin1Char('\t'));
                // Pads a short line so it has a width part, e.g. "NAME" becomes "NAME\t15" for 15
                // characters.
                while (parts.size() < 2)
                    parts << QString();
                parts[1] = QString::number(characters);
                selected_[line] = parts.join(QLatin1Char('\t'));
            }
        }
        // Runs even when the column has no field; the dragged width in columnWidths_ is replaced
        // by the one computed from the stored characters.
        layoutGrid();
    });
}

void TwwDBGrid::wheelEvent(QWheelEvent* event)
{
    event->accept();
    dispatch([&] {
        TDataSet* ds = dataSet();
        if (!ds)
            return;
        // Fine wheels and touchpads send parts of a step; they add up to whole steps.
        const int delta = event->angleDelta().y();
        if (delta == 0)
            return;
        // A change of direction drops the leftover, so a reversed turn acts at once; when the
        // remainder is 0 this reset changes nothing.
        if ((delta > 0) != (wheelRemainder_ > 0))
            wheelRemainder_ = 0;
        wheelRemainder_ += delta;
        // 120 is one standard wheel step, e.g. deltas of 40, 40 and 50 add to 130, giving one step
        // with 10 left over.
        const int steps = wheelRemainder_ / 120;
        wheelRemainder_ -= steps * 120;
        // Turning up (a positive delta) moves to prior records and turning down to next ones, one
        // record per step.
        for (int i = 0; i < std::abs(steps); ++i)
            steps > 0 ? ds->prior() : ds->next();
    });
}

void TwwDBGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus decides the focus frame and, without dgAlwaysShowSelection, the highlight, so the
    // whole view repaints.
    viewport()->update();
}

void TwwDBGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
