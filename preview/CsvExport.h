#pragma once
// The detail rows as CSV for a spreadsheet: UTF-8 with a byte order mark, CR LF line ends,
// the column titles as the first line, numbers without grouping and with "." as the point.
// A text that a spreadsheet would run as a formula (starting with =, +, -, @) gets a leading
// apostrophe.

#include "ReportDocument.h"
#include "ReportRows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace CsvExport {

// `captions` title the columns in the rows' order; a missing one is the field's name.
QByteArray toCsv(const ReportRows& rows, const QStringList& captions = {});

// The report's rows under the titles of the printed report (ExportColumns). Writes the file,
// replacing it only when all went well; fails with EFCreateError.
void writeCsv(const ReportDocument& document, const QString& path);

}
