#pragma once
// A workbook read back as a spreadsheet program reads it: tests/support/xlsx_dump.py, run by
// Debian's python3 with python3-openpyxl, prints it as JSON, parsed here.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

struct WorkbookCell {
    bool present = false;
    QString type;       // "s" text, "n" number, "d" date
    QString text;       // the value of a text cell
    double number = 0;  // the value of a number cell
    QString format;     // the number format code
    bool bold = false;
    QString fill;       // ARGB of a solid fill, else empty
};

struct WorkbookSheet {
    QString name;
    QString freeze;            // the top-left cell of the scrolling part ("A7"), or empty
    QString printTitleRows;    // "6:6", or empty
    QStringList merged;        // "A1:G1", ...
    std::map<QString, double> widths; // column letter to width
    std::vector<std::vector<WorkbookCell>> rows;

    // The cell at a 0-based row and column; an absent one for places outside the sheet.
    WorkbookCell at(int row, int column) const;
    // Index of the first row whose first cell is this text, or -1.
    int findRow(const QString& firstCell, int from = 0) const;
};

struct Workbook {
    QString title;
    std::vector<WorkbookSheet> sheets;
};

// Reads the file; on failure returns false with the reason in `error`.
bool readWorkbook(const QString& path, Workbook& book, QString& error);
