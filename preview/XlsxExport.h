#pragma once
// The report as an Excel workbook (.xlsx): sheets laid out as ReportSheet describes, the
// title lines above the table, the row of column titles frozen, numbers as numbers in the
// report's number formats, columns as wide as their texts, printed on A4 one page wide with
// the column titles on every page.
//
// The rows are laid out and written one at a time (the library's constant-memory mode), so the
// export's memory does not grow with the report. A report longer than a sheet continues on
// further sheets, "報表 (2)", "報表 (3)", ...: each starts with the title lines and the column
// titles again, a customer cut by the sheet's end has its header row repeated above the rest
// of its rows and its subtotal, and the grand total ends the last sheet.

#include "ReportDocument.h"

#include <QString>

namespace XlsxExport {

// The rows a worksheet holds.
inline constexpr int sheetRowLimit = 1048576;

// Writes the workbook beside the file and renames it over the file only when it is complete,
// so that a failure leaves neither a partial file nor a damaged earlier one. Fails with
// EFCreateError naming the file. `rowsPerSheet` is the sheet's limit (smaller ones let tests
// cross it with small reports); it must leave room for the rows above the table and two more.
void writeXlsx(const ReportDocument& document, const QString& path, int rowsPerSheet = sheetRowLimit);

}
