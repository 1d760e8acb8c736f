#pragma once
// The columns of a report exported as a table (CSV, workbook): every field of the report rows,
// in their order, titled as the printed report titles them. A field's title is the `caption`
// that an item naming the field gives; else the page header's text printed above the field in
// the detail band; else the field's own name. Its number format is the detail band's.

#include "ReportRows.h"
#include "ReportTemplate.h"

#include <QString>
#include <QStringList>

#include <vector>

struct ExportColumn {
    int field = 0;        // index into the detail packet's fields
    QString name;         // the field's name
    QString caption;
    QString numberFormat; // the template's pattern ("#,##0.00"); empty: none
};

namespace ExportColumns {

std::vector<ExportColumn> of(const ReportTemplate& tmpl, const ReportRows& detail);

QStringList captions(const std::vector<ExportColumn>& columns);

}
