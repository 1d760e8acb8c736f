/*
 * Turns the detail rows into CSV text, either whole in memory (toCsv) or streamed to a file
 * (writeCsv). Both build the same bytes: the byte order mark, a title line, then one line per row,
 * each cell rendered by cell() according to its field type and escaped by quoted(). writeCsv takes
 * its titles from ExportColumns and writes through QSaveFile, so the target is replaced only at
 * commit.
 */
#include "CsvExport.h"

#include "Exception.h"
#include "ExportColumns.h"
#include "TextCodec.h"

#include <QDate>
#include <QSaveFile>

namespace {

QString quoted(QString text)
{
    // Only a cell holding a quote, comma or line break is wrapped; inner quotes are doubled, so
    // a"b becomes "a""b".
    if (text.contains(u'"') || text.contains(u',') || text.contains(u'\n') || text.contains(u'\r')) {
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + text + u'"';
    }
    return text;
}

QString cell(const ReportRows& rows, int row, int column)
{
    // A null cell of any type is written as nothing between its commas.
    if (rows.isNull(row, column))
        return {};
    const FieldDesc& field = rows.fields()[column];
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString text = TextCodec::fromCp950(rows.text(row, column));
        // The apostrophe keeps a spreadsheet from reading the text as a formula; tab and carriage
        // return are checked as well as =, +, - and @, so the text -5 is written '-5.
        if (!text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front()))
            text.prepend(u'\'');
        return quoted(text);
    }
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(rows.integer(row, column));
    case FieldType::Float:
        return QString::number(rows.number(row, column), 'g', 15);
    case FieldType::Date:
    case FieldType::DateTime: {
        // The stored value counts days from this epoch, with the fraction as the time of day: 1.5
        // is 129600000 ms, or 1899-12-31 12:00:00, rounded to the nearest millisecond first.
        QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        QDateTime moment = epoch.addMSecs(static_cast<qint64>(std::llround(rows.number(row, column) * 86400000.0)));
        return field.type == FieldType::Date ? moment.toString(u"yyyy-MM-dd") : moment.toString(u"yyyy-MM-dd HH:mm:ss");
    }
    case FieldType::Blob:
        break;
    }
    return {};
}

QByteArray titleLine(const ReportRows& rows, const QStringList& captions)
{
    QStringList line;
    for (size_t i = 0; i < rows.fields().size(); ++i)
        line << quoted(i < static_cast<size_t>(captions.size()) ? captions[static_cast<qsizetype>(i)]
                                                                : TextCodec::fromCp950(rows.fields()[i].name));
    return (line.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

QByteArray rowLine(const ReportRows& rows, int row)
{
    QStringList line;
    for (int i = 0; i < static_cast<int>(rows.fields().size()); ++i)
        line << cell(rows, row, i);
    return (line.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

const QByteArray byteOrderMark("\xEF\xBB\xBF");

}

namespace CsvExport {

QByteArray toCsv(const ReportRows& rows, const QStringList& captions)
{
    QByteArray bytes = byteOrderMark + titleLine(rows, captions);
    for (int r = 0; r < rows.rowCount(); ++r)
        bytes += rowLine(rows, r);
    return bytes;
}

void writeCsv(const ReportDocument& document, const QString& path)
{
    const ReportRows& rows = document.data().detail;
    QSaveFile file(path);
    auto failed = [&] {
        throw EFCreateError(formatMessage("Cannot create file \"%s\". %s", path.toStdString(), file.errorString().toStdString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        failed();
    // Written a block at a time: the file is not held whole, however long the report.
    QByteArray block = byteOrderMark + titleLine(rows, ExportColumns::captions(ExportColumns::of(document.reportTemplate(), rows)));
    // The loop runs one step past the last row so that the pass with r equal to rowCount writes
    // whatever is left; with no rows that pass writes only the title line.
    for (int r = 0; r <= rows.rowCount(); ++r) {
        if (r < rows.rowCount())
            block += rowLine(rows, r);
        if (block.size() >= (1 << 20) || r == rows.rowCount()) {
            if (file.write(block) != block.size())
                failed();
            block.clear();
        }
    }
    // The last block may still be in the file's buffer: a full disk shows when it goes out,
    // and the commit would rename the short file over the target all the same.
    if (!file.flush() || !file.commit())
        failed();
}

}
