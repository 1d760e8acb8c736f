#pragma once
// The report laid out as one worksheet, before any file format: the lines of the title band
// above the table, the row of column titles, then per group its header row, its detail rows
// and its footer row, and the summary row, as the printed report has them.
//
// The table's columns are the report rows' fields (ExportColumns). A detail row holds every
// field, numbers as numbers. In a header, footer or summary row an item that names a field
// (a field, a sum, a distinct list) goes into that field's column; the other items (labels,
// counts) fill the free columns from the left, in the order they are printed, but only those
// before the next item that has a column of its own; what finds no such column is left out.

#include "ExportColumns.h"
#include "ReportDocument.h"

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

struct SheetCell {
    enum class Kind { Empty, Text, Number, Date, DateTime };
    Kind kind = Kind::Empty;
    QString text;        // Text; for the others the value as the report shows it
    double number = 0;   // Number; Date and DateTime: days since 1899-12-30
    QString numberCode;  // spreadsheet number format code of a Number, Date or DateTime
    bool bold = false;
    bool alignRight = false;
};

enum class SheetRowKind { Title, Blank, Captions, GroupHeader, Detail, GroupFooter, Summary };

struct SheetRow {
    SheetRowKind kind = SheetRowKind::Detail;
    // Title rows have one cell that spans the table; the others one cell per column.
    std::vector<SheetCell> cells;
    double fontSize = 0; // points; 0: the sheet's default
    bool wrap = false;   // Title: the text wraps within the table's width
    QColor fill;         // invalid: none
};

struct ReportSheet {
    QString name;                      // a valid sheet name, from the report's caption
    QString caption;                   // the report's caption (document title)
    std::vector<ExportColumn> columns;
    std::vector<SheetRow> rows;
    int captionRow = -1;               // index of the row of column titles
    std::vector<double> widths;        // per column, in character widths

    static ReportSheet of(const ReportDocument& document);

    // The same layout handed to `sink` row by row, in order, and kept nowhere: a report of any
    // length is laid out in constant memory. The sheet returned has no rows and no widths
    // (the caller measures the rows it is handed with SheetColumnWidths).
    static ReportSheet stream(const ReportDocument& document, const std::function<void(SheetRow&&)>& sink);
    // Only the rows above the table's body (the title lines, the blank row, the captions),
    // with the widths those rows alone need: no column of the whole sheet is narrower.
    static ReportSheet head(const ReportDocument& document);
};

// The columns' widths, measured over the rows below the title lines as they pass: each as wide
// as its longest text plus a margin, within limits.
class SheetColumnWidths {
public:
    explicit SheetColumnWidths(size_t columns) : widths_(columns, 0) {}
    void measure(const SheetRow& row);
    std::vector<double> widths() const;

private:
    std::vector<double> widths_;
};

namespace SheetText {

// Width of a text in character widths of a Latin digit; East Asian wide characters count 2.
double displayWidth(const QString& text);

// The caption as a sheet name: at most 31 characters, none of []:*?/\, no apostrophe at
// either end; "報表" when nothing is left.
QString sheetName(const QString& caption);

}
