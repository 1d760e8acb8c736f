#pragma once
// The report as an Excel workbook (.xlsx): one sheet laid out as ReportSheet describes, the
// title lines above the table, the row of column titles frozen, numbers as numbers in the
// report's number formats, columns as wide as their texts, printed on A4 one page wide with
// the column titles on every page.

#include "ReportDocument.h"

#include <QString>

namespace XlsxExport {

// Writes the workbook beside the file and renames it over the file only when it is complete,
// so that a failure leaves neither a partial file nor a damaged earlier one. Fails with
// EFCreateError naming the file.
void writeXlsx(const ReportDocument& document, const QString& path);

}
