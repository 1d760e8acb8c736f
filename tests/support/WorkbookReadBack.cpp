/*
 * Runs xlsx_dump.py on a workbook and turns its JSON output into Workbook, WorkbookSheet and
 * WorkbookCell values, which tests then look up by row and column. readWorkbook waits up to two
 * minutes for the script and reports a failed run or output it cannot parse through `error`. Rows
 * keep the script's order, and each row is as long as the script made it.
 */
#include "WorkbookReadBack.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace {

// python3-openpyxl is installed for Debian's own interpreter, not for one found first on PATH.
QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// A value that is not an object, such as null for an empty cell, stays an absent cell. A JSON
// number fills `number`; any other value becomes `text`, so a boolean arrives as "true" or
// "false".
WorkbookCell cellOf(const QJsonValue& value)
{
    WorkbookCell cell;
    if (!value.isObject())
        return cell;
    QJsonObject object = value.toObject();
    cell.present = true;
    cell.type = object.value(u"t").toString();
    if (object.value(u"v").isDouble())
        cell.number = object.value(u"v").toDouble();
    else
        cell.text = object.value(u"v").toVariant().toString();
    cell.format = object.value(u"f").toString();
    cell.bold = object.value(u"b").toBool();
    cell.fill = object.value(u"fill").toString();
    return cell;
}

}

WorkbookCell WorkbookSheet::at(int row, int column) const
{
    // Rows may differ in length, so the column is checked against its own row; at(2, 5) on a row
    // of three cells gives an absent cell.
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 || column >= static_cast<int>(rows[row].size()))
        return {};
    return rows[row][column];
}

int WorkbookSheet::findRow(const QString& firstCell, int from) const
{
    // A negative `from` starts at row 0; only a present cell whose text is exactly equal matches,
    // so a number cell never matches.
    for (int row = std::max(from, 0); row < static_cast<int>(rows.size()); ++row)
        if (at(row, 0).present && at(row, 0).text == firstCell)
            return row;
    return -1;
}

bool readWorkbook(const QString& path, Workbook& book, QString& error)
{
    QProcess process;
    // CUSTPROD_SOURCE_DIR is a string literal joined to the script's path at compile time.
    process.start(python(), {QStringLiteral(CUSTPROD_SOURCE_DIR "/tests/support/xlsx_dump.py"), path});
    // A timeout, a crash or a nonzero exit all fail, with the script's standard error in the
    // message.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("xlsx_dump.py failed (python3-openpyxl is needed; scripts/setup.sh installs it): %1")
                    .arg(QString::fromUtf8(process.readAllStandardError()));
        return false;
    }
    QJsonParseError parseError;
    QJsonDocument json = QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError);
    // fromJson gives a null document on a parse error and fills parseError with the reason.
    if (json.isNull()) {
        error = parseError.errorString();
        return false;
    }
    // Missing keys read as empty strings, arrays or objects, so sheet details the script left out
    // stay empty.
    book.title = json[u"title"].toString();
    for (const QJsonValue& sheetValue : json[u"sheets"].toArray()) {
        QJsonObject object = sheetValue.toObject();
        WorkbookSheet sheet;
        sheet.name = object.value(u"name").toString();
        sheet.freeze = object.value(u"freeze").toString();
        sheet.printTitleRows = object.value(u"printTitleRows").toString();
        for (const QJsonValue& range : object.value(u"merged").toArray())
            sheet.merged << range.toString();
        QJsonObject widths = object.value(u"widths").toObject();
        // std::map orders the column letters as strings, so "AA" comes before "B".
        for (auto it = widths.begin(); it != widths.end(); ++it)
            sheet.widths[it.key()] = it.value().toDouble();
        for (const QJsonValue& rowValue : object.value(u"rows").toArray()) {
            std::vector<WorkbookCell> row;
            for (const QJsonValue& cell : rowValue.toArray())
                row.push_back(cellOf(cell));
            sheet.rows.push_back(std::move(row));
        }
        book.sheets.push_back(std::move(sheet));
    }
    return true;
}
