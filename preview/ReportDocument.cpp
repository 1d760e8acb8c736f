/*
 * Turns a template and its two datasets into a finished report inside the constructor: bind
 * resolves every field and aggregate item to a column, type and number format, the detail rows are
 * split into groups, computeAggregates totals each aggregate per group and for the report, and the
 * paginator places bands on pages, measuring growing bands with bandHeight. After that, value
 * answers what any text, field or aggregate item shows, reading only the maps filled here. Those
 * maps are keyed by the address of each item inside tmpl_, which is why bind runs after the
 * template has been moved in and why the document cannot be copied.
 */
#include "ReportDocument.h"

#include "ReportErrors.h"
#include "ReportFonts.h"
#include "ReportPaginator.h"
#include "TextCodec.h"

#include <QFontMetricsF>
#include <QSet>

#include <algorithm>

namespace {

// The types a Sum can add and cellValue formats as numbers.
bool isNumeric(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Integer || type == FieldType::LargeInt;
}

// Days since 1899-12-30, the dataset files' date values.
QDateTime fromDays(double days)
{
    constexpr qint64 msPerDay = 86400000;
    QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // The fraction is the time of day, rounded to whole milliseconds: 0.5 days is 43,200,000 ms,
    // so 45000.5 is noon of day 45000.
    return epoch.addMSecs(static_cast<qint64>(std::llround(days * msPerDay)));
}

}

// Order matters: bind must fill bindings_ before computeAggregates and bandHeight look items up
// there, and groups_ and totals_ must exist before pagination measures bands whose text shows
// aggregates.
ReportDocument::ReportDocument(ReportTemplate tmpl, ReportData data, QDateTime printedAt)
    : tmpl_(std::move(tmpl)), data_(std::move(data)), printedAt_(std::move(printedAt))
{
    bind();
    int rows = data_.detail.rowCount();
    int groupColumn = -1;
    if (!tmpl_.groupField.isEmpty()) {
        // Data column names are looked up after converting the template's name with
        // TextCodec::toCp950, as for every field here.
        groupColumn = data_.detail.indexOf(TextCodec::toCp950(tmpl_.groupField));
        if (groupColumn < 0)
            throw EReportDataError(QStringLiteral("%1: the group field \"%2\" is not in the data")
                                       .arg(data_.detailSource, tmpl_.groupField)
                                       .toStdString());
    }
    const ReportRows& detailRows = data_.detail;
    groups_ = ReportPaginator::groupRows(rows, groupColumn >= 0, [&](int a, int b) {
        return detailRows.same(a, b, groupColumn);
    });
    computeAggregates();
    QImage measure = ReportFonts::measuringDevice();
    // Only bands marked canGrow are measured; any other band always takes its template height. One
    // measuring device is made here and reused for every band measured.
    pages_ = ReportPaginator::paginate(tmpl_, groups_, [&](const ReportBand& band, int row, int group) {
        return band.canGrow ? bandHeight(band, row, group, measure) : band.height;
    });
}

// Fails early when the header file has fields but no record; a header file with no fields passes
// here, and only items that read it then fail.
void ReportDocument::bind()
{
    if (!data_.header.fields().empty() && data_.header.rowCount() == 0)
        throw EReportDataError(QStringLiteral("%1: the file holds no header record").arg(data_.headerSource).toStdString());
    for (const auto& band : tmpl_.bands) {
        if (!band)
            continue;
        for (const ReportItem& item : band->items) {
            if (item.kind != ItemKind::Field && item.kind != ItemKind::Aggregate)
                continue;
            Binding binding;
            binding.number = NumberFormat(item.format);
            // A Count only counts rows, so it needs no column and keeps column -1; every other
            // field or aggregate item must find its column.
            bool needsColumn = !(item.kind == ItemKind::Aggregate && item.function == AggregateFunction::Count);
            if (needsColumn) {
                bool header = item.kind == ItemKind::Field && item.source == FieldSource::Header;
                const ReportRows& packet = header ? data_.header : data_.detail;
                const QString& source = header ? data_.headerSource : data_.detailSource;
                if (header && packet.rowCount() == 0)
                    throw EReportDataError(QStringLiteral("%1: the file holds no header record").arg(source).toStdString());
                binding.column = packet.indexOf(TextCodec::toCp950(item.field));
                if (binding.column < 0)
                    throw EReportDataError(QStringLiteral("%1: field \"%2\" not found").arg(source, item.field).toStdString());
                // The column's stored type, not the item, decides how cellValue formats the value
                // later.
                binding.type = packet.fields()[binding.column].type;
                if (item.kind == ItemKind::Aggregate && item.function == AggregateFunction::Sum && !isNumeric(binding.type))
                    throw EReportDataError(QStringLiteral("%1: field \"%2\" holds %3 values and cannot be summed")
                                               .arg(source, item.field, QString::fromLatin1(fieldTypeName(binding.type)))
                                               .toStdString());
            }
            // One binding per item, keyed by its address, Count included so that value can find
            // its number format.
            bindings_.emplace(&item, std::move(binding));
        }
    }
}

// For each aggregate item, walks every group's rows once and records one number per group plus a
// report total. Sum adds the column and Count adds 1 per row; Distinct leaves the numbers at 0 and
// collects texts instead, in order of first appearance, joined with the item's separator per group
// and over the whole report. E.g. A, A, B in group 1 and B, C in group 2 with separator ", " give
// "A, B" and "B, C" per group and "A, B, C" for the report.
void ReportDocument::computeAggregates()
{
    const ReportRows& rows = data_.detail;
    for (const auto& [item, binding] : bindings_) {
        if (item->kind != ItemKind::Aggregate)
            continue;
        Totals totals;
        QStringList allTexts;
        // Looked up by hash: a report of a million lines and a thousand customers would
        // otherwise compare every line's text with every customer's before its first page.
        QSet<QString> allSeen;
        for (const GroupRange& range : groups_) {
            double sum = 0;
            QStringList texts;
            for (int row = range.firstRow; row < range.endRow; ++row) {
                switch (item->function) {
                case AggregateFunction::Sum:
                    sum += rows.number(row, binding.column);
                    break;
                case AggregateFunction::Count:
                    sum += 1;
                    break;
                case AggregateFunction::Distinct: {
                    // A value as the line before it has it is already counted.
                    if (row > range.firstRow && rows.same(row, row - 1, binding.column))
                        break;
                    QString text = cellValue(*item, data_.detail, row).text;
                    // Empty texts, null cells included, are never listed.
                    if (!text.isEmpty() && !texts.contains(text))
                        texts << text;
                    if (!text.isEmpty() && !allSeen.contains(text)) {
                        allSeen.insert(text);
                        allTexts << text;
                    }
                    break;
                }
                }
            }
            totals.perGroup.push_back(sum);
            // Each group's number also adds to the report total, so a report-scope Sum or Count is
            // the sum over all groups.
            totals.total += sum;
            totals.textPerGroup.push_back(texts.join(item->separator));
        }
        totals.textTotal = allTexts.join(item->separator);
        totals_.emplace(item, std::move(totals));
    }
}

// Each wrapping text item's value is laid out at the item's width in pixels with no height limit
// and converted back to millimetres; if taller than its box, the band grows so the item fits while
// keeping the space below it. E.g. a 20 mm band with an item at top 5 and height 6 (bottom 11)
// whose text needs 15 mm gives max(20, 5 + 15 + 9) = 29 mm. A band never comes out below its
// template height.
double ReportDocument::bandHeight(const ReportBand& band, int row, int group, QPaintDevice& device) const
{
    double pxPerMm = ReportFonts::pixelsPerMm(device);
    // Only row and group matter to value here; the position is not used in measuring.
    PlacedBand placed{&band, 0, band.height, row, group, false};
    double height = band.height;
    for (const ReportItem& item : band.items) {
        if (!item.wrap || item.kind == ItemKind::Line || item.kind == ItemKind::Box)
            continue;
        QString text = value(item, placed, 0).text;
        QFontMetricsF metrics(ReportFonts::font(item.font), &device);
        QRectF bounds = metrics.boundingRect(QRectF(0, 0, item.rect.width() * pxPerMm, 1e6),
                                             Qt::TextWordWrap | (item.alignment & Qt::AlignHorizontal_Mask), text);
        double textHeight = bounds.height() / pxPerMm;
        if (textHeight > item.rect.height()) {
            double below = std::max(0.0, band.height - item.rect.bottom());
            height = std::max(height, item.rect.top() + textHeight + below);
        }
    }
    return height;
}

// Only a string in the first field of the first header record counts; a number or date there gives
// an empty caption.
QString ReportDocument::caption() const
{
    if (data_.header.rowCount() == 0 || data_.header.fields().empty())
        return {};
    const Variant v = data_.header.value(0, 0);
    return v.type() == Variant::Type::String ? TextCodec::fromCp950(v.asString()) : QString();
}

// Null cells and rows outside the packet show nothing. Text is converted from CP950; numbers use
// the item's NumberFormat and carry its negative flag; dates use the item's own format when it has
// one, else the template's date format plus, for DateTime, its time format. Blob shows nothing.
// bindings_.at throws std::out_of_range for an item bind never saw.
ReportDocument::ItemValue ReportDocument::cellValue(const ReportItem& item, const ReportRows& rows, int row) const
{
    const Binding& binding = bindings_.at(&item);
    if (row < 0 || row >= rows.rowCount())
        return {};
    if (rows.isNull(row, binding.column))
        return {};
    switch (binding.type) {
    case FieldType::String:
    case FieldType::Memo: {
        return {TextCodec::fromCp950(rows.text(row, binding.column))};
    }
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        double number = rows.number(row, binding.column);
        return {binding.number.format(number), binding.number.showsNegative(number), true};
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        QDateTime moment = fromDays(rows.number(row, binding.column));
        if (!item.format.isEmpty())
            return {moment.toString(item.format)};
        QString text = moment.date().toString(tmpl_.dateFormat);
        if (binding.type == FieldType::DateTime)
            text += u' ' + moment.time().toString(tmpl_.timeFormat);
        return {text};
    }
    case FieldType::Blob:
        break;
    }
    return {};
}

// Report scope returns the total whatever group is given; a group index outside the groups gives
// 0.
double ReportDocument::aggregate(const ReportItem& item, int group) const
{
    const Totals& totals = totals_.at(&item);
    if (item.scope == AggregateScope::Report)
        return totals.total;
    return group >= 0 && group < static_cast<int>(totals.perGroup.size()) ? totals.perGroup[group] : 0;
}

// Texts without "${" are returned untouched, with no copy or scan. ${pages} is the final page
// count, and ${continued} gives its marker only for a band placed again on a new page, such as a
// repeated group header. Unknown placeholders stay as written.
QString ReportDocument::expandText(const QString& text, const PlacedBand& placed, int pageIndex) const
{
    if (!text.contains(u"${"))
        return text;
    QString result = text;
    result.replace(QStringLiteral("${page}"), QString::number(pageIndex + 1));
    result.replace(QStringLiteral("${pages}"), QString::number(pages_.size()));
    result.replace(QStringLiteral("${date}"), printedAt_.date().toString(tmpl_.dateFormat));
    result.replace(QStringLiteral("${time}"), printedAt_.time().toString(tmpl_.timeFormat));
    result.replace(QStringLiteral("${continued}"), placed.continued ? QStringLiteral("（續）") : QString());
    return result;
}

// Header fields always read record 0; detail fields read the placed band's row, which is -1 for
// page-level bands and so shows nothing there. Group-scope aggregates in a band with no group,
// such as the summary, show nothing too.
ReportDocument::ItemValue ReportDocument::value(const ReportItem& item, const PlacedBand& placed, int pageIndex) const
{
    switch (item.kind) {
    case ItemKind::Text:
        return {expandText(item.text, placed, pageIndex)};
    case ItemKind::Field:
        if (item.source == FieldSource::Header)
            return cellValue(item, data_.header, 0);
        return cellValue(item, data_.detail, placed.row);
    case ItemKind::Aggregate: {
        if (item.scope == AggregateScope::Group && placed.group < 0)
            return {};
        const Totals& totals = totals_.at(&item);
        // Distinct shows the joined texts instead of a number, with no negative flag.
        if (item.function == AggregateFunction::Distinct)
            return {item.scope == AggregateScope::Report ? totals.textTotal : totals.textPerGroup[placed.group]};
        double number = aggregate(item, placed.group);
        const NumberFormat& format = bindings_.at(&item).number;
        return {format.format(number), format.showsNegative(number), true};
    }
    case ItemKind::Line:
    case ItemKind::Box:
        break;
    }
    return {};
}
