/*
 * Tests the exports of a report: a PDF written from a loaded document and read back as text
 * through pdftotext, CSV bytes built from a data packet or written from a document, and the column
 * titles that ExportColumns finds in a template. The PDF and file tests build a handoff directory
 * from fixture packets with HandoffDir, load it with ReportLoader::load, export, and check what
 * comes back. When pdftotext is not on the path, the PDF is still written, and so still must not
 * throw, before the test skips.
 */
#include "CsvExport.h"
#include "ExportColumns.h"
#include "PdfExport.h"
#include "ReportErrors.h"
#include "ReportFixture.h"
#include "ReportLoader.h"
#include "TemplateReader.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <map>

namespace {

// The text of a PDF as pdftotext gives it (pages end with a form feed), or null without it.
QString pdfText(const QString& pdf)
{
    // A null result is the signal to skip, so a machine without the tool does not count as a
    // failed export.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess process;
    // -layout keeps the items of a printed line together on one text line, and "-" sends the text
    // to standard output instead of a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The result of the wait is not checked; the output read so far is returned either way.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}

TEST(PdfExport, SmallReportTextReadsBack)
{
    ensureApplication();
    HandoffDir dir(detailPacket(smallFixtureRows()),
                   headerPacket(QStringLiteral("客戶區間商品數量表"), QStringLiteral("查詢年月: 2024/01/01～2024/01/31"),
                                QStringLiteral("大同茶業股份有限公司"), QStringLiteral("月底結帳前請核對")));
    // A fixed print time makes the footer line "列印日期：2024/02/01 09:30:05" predictable.
    auto document = ReportLoader::load(dir.iniPath(), QDateTime(QDate(2024, 2, 1), QTime(9, 30, 5)));
    QString pdf = dir.path("out.pdf");
    PdfExport::writePdf(*document, pdf);
    QString text = pdfText(pdf);
    if (text.isNull())
        GTEST_SKIP() << "pdftotext is not installed";
    // 10,201.00 is A001's group total, -1,350.00 is B002's, and 1,808,851.00 is the grand total
    // (10,201 - 1,350 + 1,800,000). The merged customer name checks that both names of A001 reach
    // the page.
    for (const char* expected : {"大同茶業股份有限公司", "客戶區間商品數量表", "查詢年月: 2024/01/01～2024/01/31", "月底結帳前請核對",
                                 "品號", "品名", "單價", "數量", "金額", "台北商行 / 台北商行(舊名)", "高山烏龍茶 300g",
                                 "1,250.50", "-1,350.00", "10,201.00", "1,808,851.00", "總計", "第 1 頁 / 共 1 頁",
                                 "列印日期：2024/02/01 09:30:05"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST(PdfExport, EveryPageHasColumnTitlesAndItsNumber)
{
    ensureApplication();
    // manyRows(12, 15) gives enough rows for more than three pages, as the assertion below
    // requires.
    HandoffDir dir(detailPacket(manyRows(12, 15)), headerPacket("C", "P", "T", {}));
    auto document = ReportLoader::load(dir.iniPath(), QDateTime::currentDateTime());
    ASSERT_GT(document->pageCount(), 3);
    QString pdf = dir.path("out.pdf");
    PdfExport::writePdf(*document, pdf);
    QString text = pdfText(pdf);
    if (text.isNull())
        GTEST_SKIP() << "pdftotext is not installed";
    // Each page ends with a form feed, so splitting on it yields one string per page; the empty
    // piece after the last form feed is dropped by SkipEmptyParts.
    QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    // Equal counts mean that no page was lost or added between the document and the PDF.
    ASSERT_EQ(pages.size(), document->pageCount());
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("品號"))) << "page " << p + 1;
        // Page numbers are 1-based, and each page names the total, for example "第 2 頁 / 共 4 頁".
        EXPECT_TRUE(pages[p].contains(QStringLiteral("第 %1 頁 / 共 %2 頁").arg(p + 1).arg(pages.size()))) << "page " << p + 1;
    }
}

TEST(PdfExport, UnwritablePathNamesTheFile)
{
    ensureApplication();
    HandoffDir dir(detailPacket(smallFixtureRows()), headerPacket("C", "P", "T", {}));
    auto document = ReportLoader::load(dir.iniPath(), QDateTime::currentDateTime());
    try {
        // The folder does not exist, so creating the file fails, and the thrown EFCreateError has
        // to carry the path.
        PdfExport::writePdf(*document, QStringLiteral("/nonexistent/dir/out.pdf"));
        // Reached only when writePdf returned without throwing.
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.message().find("/nonexistent/dir/out.pdf"), std::string::npos) << e.message();
    }
}

TEST(CsvExport, WritesUtf8RowsForASpreadsheet)
{
    // The rows hold a name with a comma, a cell starting with '=', an ID with a double quote and a
    // negative quantity. AMT is not given; the expected -2501 and 30 are price times quantity.
    DataPacket packet = detailPacket({{"A001", "台北商行, 總店", "P-1", "=SUM(A1)", 1250.5, -2},
                                      {"B\"2", "高雄", "P-2", "茶", 10, 3}});
    // A row of seven nulls must give seven empty fields, that is, six commas.
    packet.rows.push_back({Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null(),
                           Variant::null(), Variant::null()});
    QByteArray csv = CsvExport::toCsv(packet);
    // The UTF-8 byte order mark comes first, so a spreadsheet opens the file as UTF-8.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    // mid(3) skips the three mark bytes; each line ends with CR LF.
    QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5); // header, three rows, and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], QStringLiteral("CUST_ID,CUST_NAME,PROD_ID,PROD_NAME,U_PRICE,QTY,AMT"));
    // The comma forces quotes, the leading '=' gets an apostrophe so the cell is not read as a
    // formula, and numbers carry no group separators (1250.5, not 1,250.50).
    EXPECT_EQ(lines[1], QStringLiteral("A001,\"台北商行, 總店\",P-1,'=SUM(A1),1250.5,-2,-2501"));
    // A double quote inside a field is doubled, and the field is quoted.
    EXPECT_EQ(lines[2], QStringLiteral("\"B\"\"2\",高雄,P-2,茶,10,3,30"));
    EXPECT_EQ(lines[3], QStringLiteral(",,,,,,"));
    EXPECT_EQ(lines[4], QString());
}

TEST(CsvExport, HeaderRowHasTheReportsCaptions)
{
    ensureApplication();
    HandoffDir dir(detailPacket(smallFixtureRows()), headerPacket("C", "P", "T", {}));
    auto document = ReportLoader::load(dir.iniPath(), QDateTime::currentDateTime());
    QString path = dir.path("out.csv");
    CsvExport::writeCsv(*document, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // toCsv on the detail packet heads its columns with field names; it is the reference for the
    // data rows.
    QByteArray byField = CsvExport::toCsv(document->data().detail);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("客戶代號,客戶名稱,品號,品名,單價,數量,金額"));
    // Only the header row differs from the rows by field.
    QStringList fieldLines = QString::fromUtf8(byField.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(1), fieldLines.mid(1));
    // Header, one line per fixture row, and the empty piece after the last CR LF: rows + 2.
    EXPECT_EQ(lines.size(), static_cast<qsizetype>(smallFixtureRows().size()) + 2);
}

// Where a column's title comes from: a caption on an item naming the field, else the page
// header's text over the field in the detail band, else the field's name.
TEST(ExportColumns, TitlesComeFromTheTemplate)
{
    // The template gives each source of a title: captions on a group header field, on a detail
    // field and on a group footer aggregate, page header texts over detail fields, and a detail
    // field with a number format.
    ReportTemplate tmpl = TemplateReader::parse(R"(<report>
  <pageHeader height="8">
    <text x="0" y="0" width="30" height="6">品號</text>
    <text x="31" y="0" width="60" height="6">品名</text>
    <text x="92" y="0" width="30" height="6">第 ${page} 頁</text>
    <text x="150" y="0" width="30" height="6">數量, 淨額</text>
  </pageHeader>
  <group field="CUST_ID">
    <groupHeader height="8"><field name="CUST_ID" caption="客戶代號" x="0" y="0" width="30" height="6"/></groupHeader>
    <groupFooter height="8"><aggregate function="sum" field="AMT" caption="小計金額" x="150" y="0" width="30" height="6"/></groupFooter>
  </group>
  <detail height="6">
    <field name="PROD_ID" x="0" y="0" width="32" height="6"/>
    <field name="PROD_NAME" x="25" y="0" width="60" height="6"/>
    <field name="U_PRICE" format="#,##0.0" x="95" y="0" width="20" height="6"/>
    <field name="QTY" caption="件數" x="150" y="0" width="20" height="6"/>
  </detail>
</report>)", QStringLiteral("t.rtm"));
    DataPacket detail = detailPacket({});
    std::vector<ExportColumn> columns = ExportColumns::of(tmpl, detail);
    // Columns follow the packet's field order. CUST_ID and QTY use their captions (件數 wins over
    // the header text above it), CUST_NAME has no item and keeps its name, and PROD_ID and
    // PROD_NAME take the header texts above them. U_PRICE keeps its name although a header text
    // containing ${page} lies over it, and AMT takes the footer aggregate's caption.
    EXPECT_EQ(ExportColumns::captions(columns),
              (QStringList{"客戶代號", "CUST_NAME", "品號", "品名", "U_PRICE", "件數", "小計金額"}));
    // The format attribute of the U_PRICE field becomes the column's number format; CUST_ID has
    // none.
    EXPECT_EQ(columns[4].numberFormat, QStringLiteral("#,##0.0"));
    EXPECT_TRUE(columns[0].numberFormat.isEmpty());
    // Given captions replace the first columns' titles in order ("a,b" is quoted because of its
    // comma), and the remaining columns keep field names, so PROD_ID comes third.
    QByteArray csv = CsvExport::toCsv(detail, {"a,b", "c"});
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF\"a,b\",c,PROD_ID,")) << csv.toStdString();
}

// Every amount is printed whole: up to 10^12, negative ones, and the totals of a large shop's
// year; each reads back from the PDF as a word of its own, never run into its neighbour.
TEST(PdfExport, LargeAmountsAndTheirTotalsAreEachPrintedWhole)
{
    ensureApplication();
    struct Case {
        const char* what;
        std::vector<FixtureRow> rows;
    };
    // Three customers with four products each, at prices near 594 and quantities near 24.6
    // million, so each amount is about 1.46×10^10 and the grand total about 1.8×10^11.
    std::vector<FixtureRow> year;
    for (int c = 0; c < 3; ++c)
        for (int p = 0; p < 4; ++p)
            year.push_back({"Y00" + std::to_string(c), "大宗批發", "P-" + std::to_string(p), "年度大量商品名稱很長的一項",
                            593.6 + p, 24628946.0 + c * 1000003});
    // Worked values: 9,999,999.99 × 1,000 = 9,999,999,990.00; 10^9 × 1,000 = 10^12 and
    // 999,999,999.99 × -1,000 = -999,999,999,990.00; the two customers' amounts add up to
    // 1,099,999,999.00.
    const Case cases[] = {
        {"a line of 9,999,999.99 x 1,000", {{"A001", "台北商行", "P-1", "高山烏龍茶 300g", 9999999.99, 1000}}},
        {"10^12 and its negative",
         {{"B001", "高雄貿易", "P-2", "凍頂烏龍茶禮盒", 1000000000, 1000}, {"B002", "新竹", "P-3", "退貨", 999999999.99, -1000}}},
        {"two customers over a billion", {{"C001", "甲", "P-4", "茶", 550000000, 1}, {"C002", "乙", "P-4", "茶", 549999999, 1}}},
        {"a large shop's year", year},
    };
    // The expected strings are built with comma groups and two decimals, independent of the system
    // locale.
    const QLocale english(QLocale::English);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandoffDir dir(detailPacket(c.rows), headerPacket("C", "P", "T", {}));
        auto document = ReportLoader::load(dir.iniPath(), QDateTime::currentDateTime());
        const QString pdf = dir.path("out.pdf");
        PdfExport::writePdf(*document, pdf);
        const QString text = pdfText(pdf);
        if (text.isNull())
            GTEST_SKIP() << "pdftotext is not installed";
        // Splitting on whitespace makes every expected number match only a whole word, so two
        // figures printed into each other would form one word and fail.
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        std::map<std::string, double> customerAmounts;
        double qtyTotal = 0, amountTotal = 0;
        QStringList expected;
        for (const FixtureRow& row : c.rows) {
            expected << english.toString(row.price, 'f', 2) << english.toString(row.qty, 'f', 2)
                     << english.toString(row.price * row.qty, 'f', 2);
            // One total per customer code, for the group footers; the map also keeps each code
            // only once.
            customerAmounts[row.custId] += row.price * row.qty;
            qtyTotal += row.qty;
            amountTotal += row.price * row.qty;
        }
        for (const auto& [customer, amount] : customerAmounts)
            expected << english.toString(amount, 'f', 2);
        // The quantity and amount totals, for the summary.
        expected << english.toString(qtyTotal, 'f', 2) << english.toString(amountTotal, 'f', 2);
        for (const QString& number : expected)
            EXPECT_TRUE(words.contains(number)) << number.toStdString() << " not a word of its own in\n"
                                                << text.toStdString();
    }
}
