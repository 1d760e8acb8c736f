/*
 * Writes workbooks with XlsxExport::writeXlsx from a ReportDocument built on the shipped template
 * and fixture packets, then reads each back with readWorkbook. Each workbook is compared with what
 * the fixture rows imply: title lines, captions, then per customer a header, its rows and a
 * subtotal, then the grand total, with each column wide enough for its widest shown text. Other
 * tests check that a failed write leaves an existing file, its permissions and its folder as they
 * were. They also check that unwritable paths raise EFCreateError naming the file, and that a row
 * limit spreads the report over further sheets.
 */
#include "Exception.h"
#include "ReportFixture.h"
#include "TemplateReader.h"
#include "WorkbookReadBack.h"
#include "XlsxExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every test's document uses the shipped template, the two packets and a fixed print time rather
// than the current one.
std::unique_ptr<ReportDocument> documentOf(const DataPacket& detail, const DataPacket& header)
{
    ensureApplication();
    ReportData data{detail, header, QStringLiteral("temp.cds"), QStringLiteral("temp2.cds")};
    return std::make_unique<ReportDocument>(TemplateReader::read(shippedTemplatePath()), std::move(data),
                                            QDateTime(QDate(2024, 2, 1), QTime(9, 30)));
}

DataPacket smallHeader()
{
    return headerPacket(QStringLiteral("客戶區間商品數量表"), QStringLiteral("查詢年月: 2024/01/01～2024/01/31"),
                        QStringLiteral("大同茶業股份有限公司"), QStringLiteral("月底結帳前請核對"));
}

// Width in character widths as a spreadsheet shows a text: Chinese characters take two.
double textWidth(const QString& text)
{
    double width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

QString columnLetter(int column)
{
    // This works only for columns 0 to 25; the tests use 0 to 6, which is A to G.
    return QString(QChar(u'A' + column));
}

Workbook readBack(const QString& path)
{
    Workbook book;
    QString error;
    // A failed read is recorded and an empty workbook is returned, so the size checks that follow
    // fail too.
    EXPECT_TRUE(readWorkbook(path, book, error)) << error.toStdString();
    return book;
}

// The count shows as 共, the grouped number and 筆, and amounts show grouped with two decimals.
// Cells are matched on these exact format strings.
const QString countFormat = QStringLiteral("\"共 \"#,##0\" 筆\"");
const QString amountFormat = QStringLiteral("#,##0.00");

}

// The workbook as the printed report has it: the title band's lines, the captions, per
// customer a header row, exactly the result's rows and a subtotal row, then the grand total.
TEST(XlsxExport, SheetHoldsTheReportAsPrinted)
{
    std::vector<FixtureRow> rows = smallFixtureRows();
    auto document = documentOf(detailPacket(rows), smallHeader());
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("報表.xlsx"));
    XlsxExport::writeXlsx(*document, path);

    Workbook book = readBack(path);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.title, QStringLiteral("客戶區間商品數量表"));
    const WorkbookSheet& sheet = book.sheets.front();
    EXPECT_EQ(sheet.name, QStringLiteral("客戶區間商品數量表"));

    // The header's arguments appear reordered: the third comes first, then the title, the query
    // range, and the fourth behind a 備註： prefix.
    const QString titleLines[] = {QStringLiteral("大同茶業股份有限公司"), QStringLiteral("客戶區間商品數量表"),
                                  QStringLiteral("查詢年月: 2024/01/01～2024/01/31"), QStringLiteral("備註：月底結帳前請核對")};
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(sheet.at(line, 0).text, titleLines[line]) << line;
        EXPECT_TRUE(sheet.merged.contains(QStringLiteral("A%1:G%1").arg(line + 1))) << sheet.merged.join(u' ').toStdString();
    }
    EXPECT_TRUE(sheet.at(0, 0).bold);

    // The index is zero-based, so the captions are on sheet row 6; the row at index 4, between
    // title and captions, is not checked here.
    const int captionRow = 5;
    const QString captions[] = {QStringLiteral("客戶代號"), QStringLiteral("客戶名稱"), QStringLiteral("品號"),
                                QStringLiteral("品名"),     QStringLiteral("單價"),     QStringLiteral("數量"),
                                QStringLiteral("金額")};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(sheet.at(captionRow, c).text, captions[c]) << c;
        EXPECT_TRUE(sheet.at(captionRow, c).bold) << c;
    }
    // Panes freeze from A7, the first row below the captions, and printing repeats row 6, the
    // captions, on each page.
    EXPECT_EQ(sheet.freeze, QStringLiteral("A%1").arg(captionRow + 2));
    EXPECT_EQ(sheet.printTitleRows, QStringLiteral("$%1:$%1").arg(captionRow + 1));

    auto expectNumber = [&](int row, int column, double value, const QString& format) {
        WorkbookCell cell = sheet.at(row, column);
        // Type "n" means a numeric cell, so amounts must not arrive as text.
        EXPECT_EQ(cell.type, QStringLiteral("n")) << "row " << row << " column " << column << " " << cell.text.toStdString();
        EXPECT_DOUBLE_EQ(cell.number, value) << "row " << row << " column " << column;
        EXPECT_EQ(cell.format, format) << "row " << row << " column " << column;
    };

    int row = captionRow + 1;
    double totalQty = 0, totalAmt = 0;
    // This groups consecutive fixture rows of equal custId, so the expected layout assumes the
    // fixture lists each customer's rows together.
    for (size_t first = 0; first < rows.size();) {
        size_t end = first;
        QStringList names;
        double qty = 0, amt = 0;
        while (end < rows.size() && rows[end].custId == rows[first].custId) {
            QString name = QString::fromStdString(rows[end].custName);
            // The header shows distinct names in first-seen order, joined with " / ".
            if (!names.contains(name))
                names << name;
            qty += rows[end].qty;
            amt += rows[end].price * rows[end].qty;
            ++end;
        }
        SCOPED_TRACE(rows[first].custId);
        EXPECT_EQ(sheet.at(row, 0).text, QString::fromStdString(rows[first].custId));
        EXPECT_TRUE(sheet.at(row, 0).bold);
        // The ARGB fill FFECECEC marks a header row; LongReportGoesOnInFurtherSheets finds headers
        // by it.
        EXPECT_EQ(sheet.at(row, 0).fill, QStringLiteral("FFECECEC"));
        EXPECT_EQ(sheet.at(row, 1).text, names.join(QStringLiteral(" / ")));
        // A header row has no price cell at all, not merely an empty one.
        EXPECT_FALSE(sheet.at(row, 4).present);
        ++row;
        for (size_t r = first; r < end; ++r, ++row) {
            const FixtureRow& expected = rows[r];
            EXPECT_EQ(sheet.at(row, 0).text, QString::fromStdString(expected.custId));
            EXPECT_EQ(sheet.at(row, 1).text, QString::fromStdString(expected.custName));
            EXPECT_EQ(sheet.at(row, 2).text, QString::fromStdString(expected.prodId));
            EXPECT_EQ(sheet.at(row, 3).text, QString::fromStdString(expected.prodName));
            expectNumber(row, 4, expected.price, amountFormat);
            expectNumber(row, 5, expected.qty, amountFormat);
            expectNumber(row, 6, expected.price * expected.qty, amountFormat);
        }
        EXPECT_EQ(sheet.at(row, 0).text, QStringLiteral("客戶小計"));
        // The subtotal's count is the customer's row count; for example, end − first = 3 shows as
        // 共 3 筆.
        expectNumber(row, 1, static_cast<double>(end - first), countFormat);
        expectNumber(row, 5, qty, amountFormat);
        expectNumber(row, 6, amt, amountFormat);
        ++row;
        totalQty += qty;
        totalAmt += amt;
        first = end;
    }
    EXPECT_EQ(sheet.at(row, 0).text, QStringLiteral("總計"));
    expectNumber(row, 1, static_cast<double>(rows.size()), countFormat);
    expectNumber(row, 5, totalQty, amountFormat);
    expectNumber(row, 6, totalAmt, amountFormat);
    // row is the grand total's zero-based index, so a sheet of row + 1 rows ends there.
    EXPECT_EQ(static_cast<int>(sheet.rows.size()), row + 1) << "nothing after the grand total";

    // Each column is as wide as its longest text below the title, Chinese counted double.
    std::map<int, double> needed;
    // Widths are measured from the captions down, so the merged title lines do not widen any
    // column.
    for (int r = captionRow; r < static_cast<int>(sheet.rows.size()); ++r)
        for (int c = 0; c < 7; ++c) {
            WorkbookCell cell = sheet.at(r, c);
            QString shown = cell.text;
            if (cell.format == amountFormat)
                shown = QLocale::c().toString(cell.number, 'f', 2);
            else if (cell.format == countFormat)
                shown = QStringLiteral("共 %1 筆").arg(cell.number);
            needed[c] = std::max(needed[c], textWidth(shown));
        }
    for (int c = 0; c < 7; ++c) {
        ASSERT_TRUE(sheet.widths.count(columnLetter(c))) << c;
        // A column may be wider than needed, but never narrower.
        EXPECT_GE(sheet.widths.at(columnLetter(c)), needed[c]) << "column " << c;
    }
}

TEST(XlsxExport, ReplacesAFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("out.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
    }
    // Owner read-write and group read-only are set, so the test can see whether the replacement
    // keeps them.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    // A text no spreadsheet cell can hold (more than 32,767 characters) fails the workbook.
    std::vector<FixtureRow> rows = smallFixtureRows();
    rows[1].prodName = std::string(40000, 'x');
    auto failing = documentOf(detailPacket(rows), smallHeader());
    try {
        XlsxExport::writeXlsx(*failing, path);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.message().find(path.toStdString()), std::string::npos) << e.message();
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier export"));
    // Hidden files are listed too, so a temporary file left beside the target would not escape
    // this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.xlsx")});

    auto document = documentOf(detailPacket(smallFixtureRows()), smallHeader());
    XlsxExport::writeXlsx(*document, path);
    EXPECT_EQ(readBack(path).sheets.size(), 1u);
    // Owner, group and others (the "user" bits of Qt repeat the owner's for the running user).
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)
        << "the replaced file keeps its permissions";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.xlsx")});
}

TEST(XlsxExport, UnwritablePlacesNameTheFileAndLeaveNothing)
{
    auto document = documentOf(detailPacket(smallFixtureRows()), smallHeader());
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.xlsx")));
    // The two paths are one under a missing directory and one that is an existing directory; both
    // must be refused.
    for (const QString& path : {QStringLiteral("/nonexistent/dir/out.xlsx"), dir.filePath(QStringLiteral("folder.xlsx"))}) {
        try {
            XlsxExport::writeXlsx(*document, path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const EFCreateError& e) {
            EXPECT_NE(e.message().find("Cannot create file \"" + path.toStdString() + "\""), std::string::npos) << e.message();
        }
    }
    // Afterwards the directory holds only the folder made above, so no partial or temporary file
    // stays.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("folder.xlsx")});
}

namespace {

// A row of a read-back sheet as comparable text: each cell's text or number.
QStringList rowText(const std::vector<WorkbookCell>& row)
{
    QStringList cells;
    for (const WorkbookCell& cell : row)
        cells << (cell.type == QStringLiteral("n") ? QString::number(cell.number, 'g', 15) : cell.text);
    while (!cells.isEmpty() && cells.back().isEmpty())
        cells.removeLast();
    return cells;
}

}

// Past a sheet's rows the report goes on in further sheets: each begins with the title lines and
// the captions; a customer cut by the sheet's end gets its header row again above the rest of
// its rows, so no subtotal stands on a sheet without its customer's header; nothing is lost or
// doubled otherwise, and the grand total ends the last sheet. The limits cross the one-sheet
// report (18 rows: 6 above the table, 3 customers of 5, 3 and 3 rows, the total) at each kind
// of row, from exactly full (18: one sheet; 17: the total alone on the second) through a cut
// before a subtotal (16) and a header that would end a sheet (12) to the least a sheet may
// hold (8: a header and one row).
TEST(XlsxExport, LongReportGoesOnInFurtherSheets)
{
    auto document = documentOf(detailPacket(smallFixtureRows()), smallHeader());
    QTemporaryDir dir;
    const QString onePath = dir.filePath(QStringLiteral("one.xlsx"));
    XlsxExport::writeXlsx(*document, onePath);
    const Workbook one = readBack(onePath);
    ASSERT_EQ(one.sheets.size(), 1u);
    const auto& whole = one.sheets.front().rows;
    // The 18 rows are 6 head rows, customers of 5, 3 and 3 rows (header, details, subtotal), and
    // the total.
    ASSERT_EQ(whole.size(), 18u);
    const int headRows = 6;
    const std::vector<std::vector<WorkbookCell>> body(whole.begin() + headRows, whole.end());
    // Headers are found by their fill and subtotals by their caption text.
    auto isHeader = [](const std::vector<WorkbookCell>& row) { return !row.empty() && row[0].fill == QStringLiteral("FFECECEC"); };
    auto isFooter = [](const std::vector<WorkbookCell>& row) { return !row.empty() && row[0].text == QStringLiteral("客戶小計"); };

    const struct {
        int limit;
        size_t sheets;
    } cases[] = {{18, 1}, {17, 2}, {16, 2}, {12, 3}, {8, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const QString path = dir.filePath(QStringLiteral("split%1.xlsx").arg(c.limit));
        // The third argument caps each sheet's rows, the six head rows included.
        XlsxExport::writeXlsx(*document, path, c.limit);
        const Workbook book = readBack(path);
        ASSERT_EQ(book.sheets.size(), c.sheets);

        std::vector<std::vector<WorkbookCell>> joined;
        std::vector<WorkbookCell> lastHeader;
        for (size_t s = 0; s < book.sheets.size(); ++s) {
            const WorkbookSheet& sheet = book.sheets[s];
            SCOPED_TRACE(sheet.name.toStdString());
            // The first sheet takes the report title; later ones are named 報表 (n), with n counting
            // from 1.
            EXPECT_EQ(sheet.name, s == 0 ? QStringLiteral("客戶區間商品數量表") : QStringLiteral("報表 (%1)").arg(s + 1));
            ASSERT_LE(static_cast<int>(sheet.rows.size()), c.limit);
            // Every sheet has at least one row below its head.
            ASSERT_GT(static_cast<int>(sheet.rows.size()), headRows);
            for (int r = 0; r < headRows; ++r)
                EXPECT_EQ(rowText(sheet.rows[r]), rowText(whole[r])) << "row " << r;
            EXPECT_EQ(sheet.freeze, QStringLiteral("A7"));
            EXPECT_EQ(sheet.printTitleRows, QStringLiteral("$6:$6"));
            EXPECT_EQ(sheet.widths, one.sheets.front().widths);

            bool inCustomer = false;
            for (int r = headRows; r < static_cast<int>(sheet.rows.size()); ++r) {
                const auto& row = sheet.rows[r];
                // A header where the report goes on inside a customer is the repeated one.
                const bool repeated = r == headRows && s > 0 && isHeader(row) && joined.size() < body.size() &&
                                      !isHeader(body[joined.size()]);
                if (repeated) {
                    EXPECT_EQ(rowText(row), rowText(lastHeader));
                }
                if (isHeader(row))
                    inCustomer = true;
                else if (!inCustomer && row.front().text != QStringLiteral("總計"))
                    ADD_FAILURE() << "row " << r << " of a customer without its header above it on its sheet";
                if (isFooter(row))
                    inCustomer = false;
                // Repeated headers are left out of joined, so joined must equal the one-sheet body
                // row for row.
                if (!repeated) {
                    joined.push_back(row);
                    if (isHeader(row))
                        lastHeader = row;
                }
            }
            if (s + 1 < book.sheets.size()) {
                // No sheet but the last may end with a header.
                EXPECT_FALSE(isHeader(sheet.rows.back())) << "a customer's header ends the sheet";
            }
        }
        ASSERT_EQ(joined.size(), body.size());
        for (size_t r = 0; r < body.size(); ++r)
            EXPECT_EQ(rowText(joined[r]), rowText(body[r])) << "body row " << r;
        // Whatever the limit, the grand total is the last sheet's last row.
        EXPECT_EQ(book.sheets.back().rows.back().front().text, QStringLiteral("總計"));
    }
}
