/*
 * Turns a report document into spreadsheet rows. SheetBuilder emits rows through a sink in this
 * order: title lines, a blank row if any title was emitted, the caption row, then for each group
 * its header, detail rows and footer, then the summary. ReportSheet::of keeps every row and
 * measures the column widths, head builds only the rows before the details, and stream hands each
 * row to the caller's sink without keeping it. Detail cells follow the export columns. Band items
 * bound to a column by field name go there, and other text items fill free columns from left to
 * right. SheetColumnWidths counts wide characters twice, then pads and clamps.
 */
#include "ReportSheet.h"

#include "NumberFormat.h"
#include "TextCodec.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Column widths are in displayWidth units, where a wide character counts 2 and any other counts 1.
constexpr double minColumnWidth = 6;
constexpr double maxColumnWidth = 60;
constexpr double columnPadding = 2;
// Items of one title line further apart than this are joined with a blank.
constexpr double joinGapMm = 1;

bool isNumeric(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Integer || type == FieldType::LargeInt;
}

bool isDate(FieldType type)
{
    return type == FieldType::Date || type == FieldType::DateTime;
}

bool isTextItem(const ReportItem& item)
{
    return item.kind == ItemKind::Text || item.kind == ItemKind::Field || item.kind == ItemKind::Aggregate;
}

// Qt's date and time patterns read the same in a spreadsheet once written in lower case
// (month "mm" next to a day or a year, minutes next to hours).
QString dateCode(const QString& pattern)
{
    return pattern.toLower();
}

SheetRow makeRow(SheetRowKind kind)
{
    SheetRow row;
    row.kind = kind;
    return row;
}

class SheetBuilder {
public:
    SheetBuilder(const ReportDocument& document, std::function<void(SheetRow&&)> sink)
        : document_(document), tmpl_(document.reportTemplate()), detail_(document.data().detail), sink_(std::move(sink))
    {
        sheet_.caption = document.caption();
        sheet_.name = SheetText::sheetName(sheet_.caption);
        sheet_.columns = ExportColumns::of(tmpl_, detail_);
    }

    ReportSheet build()
    {
        buildHead();
        const ReportBand* groupHeader = tmpl_.band(BandKind::GroupHeader);
        const ReportBand* groupFooter = tmpl_.band(BandKind::GroupFooter);
        const auto& groups = document_.groups();
        // Group header and footer rows receive the group's first row, so their fields read that
        // row. Detail rows run from firstRow up to, but not including, endRow.
        for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
            const GroupRange& range = groups[g];
            if (groupHeader)
                addBandRow(*groupHeader, SheetRowKind::GroupHeader, range.firstRow, g);
            for (int row = range.firstRow; row < range.endRow; ++row)
                addDetailRow(row);
            if (groupFooter)
                addBandRow(*groupFooter, SheetRowKind::GroupFooter, range.firstRow, g);
        }
        if (const ReportBand* summary = tmpl_.band(BandKind::Summary))
            addBandRow(*summary, SheetRowKind::Summary, -1, -1);
        // sheet_ is moved out, so the builder has no sheet after build.
        return std::move(sheet_);
    }

    ReportSheet takeSheet() { return std::move(sheet_); }

    void buildHead()
    {
        addTitleLines();
        // The blank separator appears only when at least one title row was emitted.
        if (emitted_ > 0)
            put(makeRow(SheetRowKind::Blank));
        addCaptions();
    }

private:
    void put(SheetRow&& row)
    {
        // emitted_ counts the rows passed to the sink and gives captionRow its index.
        ++emitted_;
        sink_(std::move(row));
    }

    PlacedBand placed(const ReportBand& band, int row, int group) const
    {
        // The band sits at top 0 with its own height. Row and group are carried along for value
        // and aggregate lookups.
        return PlacedBand{&band, 0, band.height, row, group, false};
    }

    int columnOf(const QString& field) const
    {
        // Column names are matched without regard to case, and the result is the column's field
        // index.
        for (const ExportColumn& column : sheet_.columns)
            if (column.name.compare(field, Qt::CaseInsensitive) == 0)
                return column.field;
        return -1;
    }

    // The column an item of a header, footer or summary band belongs to; -1 for none.
    int boundColumn(const ReportItem& item) const
    {
        // Detail fields and every aggregate except Count are tied to the column of their field;
        // all other items are free.
        bool named = (item.kind == ItemKind::Field && item.source == FieldSource::Detail) ||
                     (item.kind == ItemKind::Aggregate && item.function != AggregateFunction::Count);
        return named ? columnOf(item.field) : -1;
    }

    SheetCell numberCell(double value, const QString& pattern) const
    {
        NumberFormat format(pattern);
        SheetCell cell;
        cell.kind = SheetCell::Kind::Number;
        cell.number = value;
        // The cell keeps the raw value for the spreadsheet, the formatted text for measuring
        // widths, and the format's spreadsheet code.
        cell.text = format.format(value);
        cell.numberCode = format.spreadsheetCode();
        return cell;
    }

    SheetCell dateCell(FieldType type, double days, const QString& pattern) const
    {
        SheetCell cell;
        cell.kind = type == FieldType::Date ? SheetCell::Kind::Date : SheetCell::Kind::DateTime;
        cell.number = days;
        QString qtPattern = pattern;
        if (qtPattern.isEmpty())
            qtPattern = type == FieldType::Date ? tmpl_.dateFormat : tmpl_.dateFormat + u' ' + tmpl_.timeFormat;
        QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        // days counts days from the epoch built above, rounded to whole milliseconds. For example,
        // 1.5 is one day and 12 hours after it.
        cell.text = epoch.addMSecs(static_cast<qint64>(std::llround(days * 86400000.0))).toString(qtPattern);
        cell.numberCode = dateCode(qtPattern);
        return cell;
    }

    SheetCell textCell(const QString& text) const
    {
        SheetCell cell;
        // Empty text leaves the cell's default kind, which addBandRow skips as Empty.
        if (!text.isEmpty()) {
            cell.kind = SheetCell::Kind::Text;
            cell.text = text;
        }
        return cell;
    }

    // A field of a detail row; `pattern` is the number or date format to show it in.
    SheetCell valueCell(int column, int row, const QString& pattern) const
    {
        const FieldDesc& field = detail_.fields()[column];
        if (detail_.isNull(row, column))
            return {};
        if (isNumeric(field.type))
            return numberCell(detail_.number(row, column), pattern);
        if (isDate(field.type))
            return dateCell(field.type, detail_.number(row, column), pattern);
        if (field.type == FieldType::String || field.type == FieldType::Memo)
            return textCell(TextCodec::fromCp950(detail_.text(row, column)));
        return {};
    }

    SheetCell itemCell(const ReportItem& item, const PlacedBand& where) const
    {
        SheetCell cell;
        // Distinct aggregates are not numbers here; they fall through to the document's text
        // value.
        if (item.kind == ItemKind::Aggregate && item.function != AggregateFunction::Distinct) {
            // A group-scoped aggregate outside any group, as in the summary, gives an empty cell.
            if (item.scope == AggregateScope::Group && where.group < 0)
                return {};
            cell = numberCell(document_.aggregate(item, where.group), item.format);
        } else if (item.kind == ItemKind::Field && item.source == FieldSource::Detail && where.row >= 0) {
            cell = valueCell(columnOf(item.field), where.row, item.format);
        } else {
            cell = textCell(document_.value(item, where, 0).text);
        }
        cell.bold = item.font.bold;
        return cell;
    }

    void addTitleLines()
    {
        const ReportBand* title = tmpl_.band(BandKind::Title);
        if (!title)
            return;
        std::vector<const ReportItem*> items;
        for (const ReportItem& item : title->items)
            if (isTextItem(item))
                items.push_back(&item);
        // The sort is stable, so items with equal tops keep their template order.
        std::stable_sort(items.begin(), items.end(), [](const ReportItem* a, const ReportItem* b) {
            return a->rect.top() < b->rect.top();
        });
        PlacedBand where = placed(*title, -1, -1);
        for (size_t first = 0; first < items.size();) {
            // One line: the items that share some height with the first one.
            double top = items[first]->rect.top(), bottom = items[first]->rect.bottom();
            size_t end = first + 1;
            while (end < items.size() && items[end]->rect.top() < bottom && items[end]->rect.bottom() > top)
                ++end;
            std::vector<const ReportItem*> line(items.begin() + first, items.begin() + end);
            std::stable_sort(line.begin(), line.end(), [](const ReportItem* a, const ReportItem* b) {
                return a->rect.left() < b->rect.left();
            });
            addTitleLine(line, where);
            first = end;
        }
    }

    void addTitleLine(const std::vector<const ReportItem*>& line, const PlacedBand& where)
    {
        SheetRow row = makeRow(SheetRowKind::Title);
        QString text;
        const ReportItem* previous = nullptr;
        bool bold = false;
        for (const ReportItem* item : line) {
            QString value = document_.value(*item, where, 0).text;
            if (value.isEmpty())
                continue;
            // A blank is added only when the gap exceeds joinGapMm; closer items are joined
            // directly.
            if (previous && item->rect.left() - previous->rect.right() > joinGapMm)
                text += u' ';
            // The row is bold if the first non-empty item is bold.
            if (!previous)
                bold = item->font.bold;
            text += value;
            // The row takes the largest point size of its items and wraps if any item wraps.
            row.fontSize = std::max(row.fontSize, item->font.pointSize);
            row.wrap = row.wrap || item->wrap;
            previous = item;
        }
        // A line that is empty or only whitespace emits no row.
        if (text.trimmed().isEmpty())
            return;
        SheetCell cell = textCell(text);
        cell.bold = bold;
        row.cells.push_back(cell);
        put(std::move(row));
    }

    void addCaptions()
    {
        SheetRow row = makeRow(SheetRowKind::Captions);
        for (const ExportColumn& column : sheet_.columns) {
            SheetCell cell = textCell(column.caption);
            cell.bold = true;
            // Captions of numeric columns are right-aligned to sit over their numbers.
            cell.alignRight = isNumeric(detail_.fields()[column.field].type);
            row.cells.push_back(cell);
        }
        sheet_.captionRow = emitted_;
        put(std::move(row));
    }

    void addDetailRow(int row)
    {
        SheetRow sheetRow = makeRow(SheetRowKind::Detail);
        for (const ExportColumn& column : sheet_.columns)
            sheetRow.cells.push_back(valueCell(column.field, row, column.numberFormat));
        put(std::move(sheetRow));
    }

    void addBandRow(const ReportBand& band, SheetRowKind kind, int row, int group)
    {
        const int count = static_cast<int>(sheet_.columns.size());
        SheetRow sheetRow = makeRow(kind);
        sheetRow.cells.resize(count);
        // The last filled box in the band sets the row's fill.
        for (const ReportItem& item : band.items)
            if (item.kind == ItemKind::Box && item.fill.isValid())
                sheetRow.fill = item.fill;

        struct Entry {
            const ReportItem* item;
            int column;
        };
        std::vector<Entry> entries;
        for (const ReportItem& item : band.items)
            if (isTextItem(item))
                entries.push_back({&item, boundColumn(item)});
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.item->rect.left() < b.item->rect.left(); });

        PlacedBand where = placed(band, row, group);
        std::vector<bool> taken(count, false);
        // First pass: bound items in left-to-right order claim their columns. A later item for a
        // column already taken is marked -2 and dropped.
        for (Entry& entry : entries) {
            if (entry.column < 0)
                continue;
            if (taken[entry.column]) {
                entry.column = -2; // a second item for the same column: the first one stays
                continue;
            }
            taken[entry.column] = true;
            sheetRow.cells[entry.column] = itemCell(*entry.item, where);
        }
        // Second pass: each free item goes to the first untaken column at or after the cursor and
        // before the next bound item's column. With five columns, bound items at 1 and 3, and a
        // free item between them, it lands in column 2 if that column is free.
        int cursor = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].column >= 0) {
                cursor = std::max(cursor, entries[i].column + 1);
                continue;
            }
            if (entries[i].column == -2)
                continue;
            SheetCell cell = itemCell(*entries[i].item, where);
            if (cell.kind == SheetCell::Kind::Empty)
                continue;
            int limit = count;
            for (size_t j = i + 1; j < entries.size(); ++j)
                if (entries[j].column >= 0) {
                    limit = entries[j].column;
                    break;
                }
            int column = cursor;
            while (column < limit && taken[column])
                ++column;
            // A free item with no column left before the limit is dropped.
            if (column >= limit)
                continue;
            taken[column] = true;
            sheetRow.cells[column] = cell;
            cursor = column + 1;
        }
        put(std::move(sheetRow));
    }

    const ReportDocument& document_;
    const ReportTemplate& tmpl_;
    const ReportRows& detail_;
    std::function<void(SheetRow&&)> sink_;
    ReportSheet sheet_;
    int emitted_ = 0;
};

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}

// The sheet holding its rows, its columns as wide as those rows need.
static ReportSheet holdingRows(ReportSheet sheet, std::vector<SheetRow>&& rows)
{
    // Widths are taken over every row, but measure ignores title and blank rows.
    SheetColumnWidths widths(sheet.columns.size());
    for (const SheetRow& row : rows)
        widths.measure(row);
    sheet.rows = std::move(rows);
    sheet.widths = widths.widths();
    return sheet;
}

ReportSheet ReportSheet::of(const ReportDocument& document)
{
    std::vector<SheetRow> rows;
    // Keeps all rows in memory before measuring, unlike stream.
    ReportSheet sheet = stream(document, [&rows](SheetRow&& row) { rows.push_back(std::move(row)); });
    return holdingRows(std::move(sheet), std::move(rows));
}

ReportSheet ReportSheet::head(const ReportDocument& document)
{
    std::vector<SheetRow> rows;
    SheetBuilder builder(document, [&rows](SheetRow&& row) { rows.push_back(std::move(row)); });
    // Builds only the title lines, blank separator and caption row.
    builder.buildHead();
    return holdingRows(builder.takeSheet(), std::move(rows));
}

ReportSheet ReportSheet::stream(const ReportDocument& document, const std::function<void(SheetRow&&)>& sink)
{
    // The sink receives each row as it is built. The returned sheet's rows are not filled here, so
    // a caller that needs widths measures rows with SheetColumnWidths itself.
    return SheetBuilder(document, sink).build();
}

void SheetColumnWidths::measure(const SheetRow& row)
{
    // Title and blank rows never widen columns, so a long title does not stretch the first column.
    if (row.kind == SheetRowKind::Title || row.kind == SheetRowKind::Blank)
        return;
    for (size_t c = 0; c < row.cells.size() && c < widths_.size(); ++c)
        widths_[c] = std::max(widths_[c], SheetText::displayWidth(row.cells[c].text));
}

std::vector<double> SheetColumnWidths::widths() const
{
    std::vector<double> widths = widths_;
    for (double& width : widths)
        width = std::clamp(width + columnPadding, minColumnWidth, maxColumnWidth);
    return widths;
}

namespace SheetText {

double displayWidth(const QString& text)
{
    double width = 0;
    for (char32_t c : text.toUcs4())
        width += isWide(c) ? 2 : 1;
    return width;
}

QString sheetName(const QString& caption)
{
    QString name;
    for (QChar c : caption)
        if (!QStringView(u"[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            name += c;
    name = name.trimmed();
    // Leading apostrophes are stripped here, and trailing ones after truncation, so the cut cannot
    // leave one at the end.
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    if (name.size() > 31)
        name.truncate(name.at(30).isHighSurrogate() ? 30 : 31);
    while (name.endsWith(u'\''))
        name.chop(1);
    name = name.trimmed();
    // A caption that leaves nothing gets a fixed default name.
    return name.isEmpty() ? QStringLiteral("報表") : name;
}

}
