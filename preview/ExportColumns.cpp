/*
 * Builds one export column per field of the detail rows, taking its title and number format from
 * the report template. of() looks each field up, case-insensitively, among the template's items:
 * the detail band's field item supplies the format and the position for a page-header title, and
 * explicitCaption looks for a caption in that item first and then in every band. captions() lists
 * the titles in column order for the CSV title line.
 */
#include "ExportColumns.h"

#include "TextCodec.h"

#include <algorithm>

namespace {

bool namesField(const ReportItem& item, const QString& name)
{
    // Aggregates match whatever their source; plain field items match only when they read the
    // detail rows.
    bool fromDetail = item.kind == ItemKind::Aggregate || (item.kind == ItemKind::Field && item.source == FieldSource::Detail);
    return fromDetail && item.field.compare(name, Qt::CaseInsensitive) == 0;
}

const ReportItem* detailItem(const ReportTemplate& tmpl, const QString& name)
{
    if (const ReportBand* detail = tmpl.band(BandKind::Detail))
        for (const ReportItem& item : detail->items)
            if (item.kind == ItemKind::Field && namesField(item, name))
                return &item;
    return nullptr;
}

QString explicitCaption(const ReportTemplate& tmpl, const QString& name)
{
    // The detail item's caption wins; after it the first non-empty caption in band order is taken.
    if (const ReportItem* item = detailItem(tmpl, name); item && !item->caption.isEmpty())
        return item->caption;
    for (const auto& band : tmpl.bands)
        if (band)
            for (const ReportItem& item : band->items)
                if (namesField(item, name) && !item.caption.isEmpty())
                    return item.caption;
    return {};
}

// The page header's title over the item: the plain text sharing the most of its width.
QString titleAbove(const ReportTemplate& tmpl, const ReportItem& item)
{
    const ReportBand* header = tmpl.band(BandKind::PageHeader);
    if (!header)
        return {};
    QString best;
    double bestOverlap = 0;
    for (const ReportItem& title : header->items) {
        // Texts holding ${ are skipped. Overlap is the shared horizontal extent: a title over
        // 10..60 and an item over 40..100 share 20; only a positive overlap counts, and a tie
        // keeps the earlier title.
        if (title.kind != ItemKind::Text || title.text.contains(u"${"))
            continue;
        double overlap = std::min(title.rect.right(), item.rect.right()) - std::max(title.rect.left(), item.rect.left());
        if (overlap > bestOverlap && !title.text.trimmed().isEmpty()) {
            bestOverlap = overlap;
            best = title.text.trimmed();
        }
    }
    return best;
}

}

namespace ExportColumns {

std::vector<ExportColumn> of(const ReportTemplate& tmpl, const ReportRows& detail)
{
    std::vector<ExportColumn> columns;
    for (size_t i = 0; i < detail.fields().size(); ++i) {
        ExportColumn column;
        column.field = static_cast<int>(i);
        column.name = TextCodec::fromCp950(detail.fields()[i].name);
        const ReportItem* item = detailItem(tmpl, column.name);
        column.caption = explicitCaption(tmpl, column.name);
        if (column.caption.isEmpty() && item)
            column.caption = titleAbove(tmpl, *item);
        if (column.caption.isEmpty())
            column.caption = column.name;
        // Without a detail item naming the field, the number format stays empty.
        if (item)
            column.numberFormat = item->format;
        columns.push_back(std::move(column));
    }
    return columns;
}

QStringList captions(const std::vector<ExportColumn>& columns)
{
    QStringList list;
    for (const ExportColumn& column : columns)
        list << column.caption;
    return list;
}

}
