// The criteria rules and the statement texts of the report run, without a database.

#include "Exception.h"
#include "ReportFiles.h"
#include "ReportRules.h"
#include "ReportServerBlocks.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Only the table name and the period are set, so the customer codes stay empty and the sales fill
// built from these values has no customer line: nine lines, where a first code makes ten.
ReportValues periodOnly()
{
    ReportValues v;
    v.TMPTABLE = "TMP_143005";
    v.DATEFROM = "2024/01/01";
    v.DATETO = "2024/12/31";
    return v;
}

}

// Each case gives the two typed codes and the CUSTFROM and CUSTTO expected. A blank first code
// empties both, whatever the second holds. A blank second code takes the first, so one customer is
// asked for.
TEST(ReportRules, CustomerRange)
{
    struct Case {
        QString cust1, cust2;
        std::string from, to;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"", "B001", "", "B001"},              // no first code: every customer, the last is kept unused
        {"A001", "", "A001", "A001"},          // one customer
        {"A001", "B001", "A001", "B001"},
        {" A001 ", "", " A001 ", " A001 "},    // blanks kept as typed
        {"\t \x01", "B001", "", "B001"},       // control characters count as blank
        {"A001", "  ", "A001", "A001"},
    };
    // The failure message prints both typed codes joined by "|", so a failing case can be told
    // apart.
    for (const Case& c : cases) {
        ReportValues v;
        ReportRules::customerRange(c.cust1, c.cust2, v);
        EXPECT_EQ(v.CUSTFROM, c.from) << c.cust1.toStdString() << "|" << c.cust2.toStdString();
        EXPECT_EQ(v.CUSTTO, c.to) << c.cust1.toStdString() << "|" << c.cust2.toStdString();
    }
}

TEST(ReportRules, TableNameIsTheTimeOfDayAndTheRunNumber)
{
    // The name is "TMP_", the time as hhmmss, "_", then the run number as given: 14:30:05 with "7"
    // gives TMP_143005_7.
    EXPECT_EQ(ReportRules::tableName(QDateTime(QDate(2024, 5, 6), QTime(14, 30, 5)), "7"), "TMP_143005_7");
    EXPECT_EQ(ReportRules::tableName(QDateTime(QDate(2024, 5, 6), QTime(0, 0, 0)), "123"), "TMP_000000_123");
    // The largest transaction number (48 bits): the index name still fits in 31 bytes.
    const std::string longest = ReportRules::tableName(QDateTime(QDate(2024, 5, 6), QTime(9, 5, 7)), "281474976710655");
    EXPECT_EQ(longest, "TMP_090507_281474976710655");
    // The index adds "_K" to the table's name, as createIndex shows, so 26 characters plus 2 is
    // 28, within the 31 allowed.
    EXPECT_LE(longest.size() + 2, 31u);
    EXPECT_EQ(ReportRules::tableNamePrefix(QDateTime(QDate(2024, 5, 6), QTime(14, 30, 5))), "TMP_143005_");
}

// periodDate trims surrounding blanks and pads the month and day to two digits. It refuses a month
// 13, 30 February, an empty text, a non-date and dashes, each with an EConvertError that quotes
// the text as passed.
TEST(ReportRules, PeriodDates)
{
    EXPECT_EQ(ReportRules::periodDate("2024/1/5"), "2024/01/05");
    EXPECT_EQ(ReportRules::periodDate(" 2024/12/31 "), "2024/12/31");
    for (const char* bad : {"2024/13/01", "2024/02/30", "", "abc", "2024-01-05"}) {
        try {
            ReportRules::periodDate(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + std::string(bad) + "' is not a valid date");
        }
    }
}

// A single-day period and one that crosses a year end are taken. A first day after the last throws
// an EConvertError whose message names both dates.
TEST(ReportRules, PeriodWhoseFirstDayIsAfterItsLastIsRefused)
{
    EXPECT_NO_THROW(ReportRules::checkPeriodOrder("2024/12/13", "2024/12/13"));
    EXPECT_NO_THROW(ReportRules::checkPeriodOrder("2023/12/31", "2024/01/01"));
    try {
        ReportRules::checkPeriodOrder("2024/02/01", "2024/01/31");
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "查詢期間的起日 2024/02/01 在迄日 2024/01/31 之後：請把起日改成不晚於迄日的日期。");
    }
}

// What the database cannot hold as typed is refused with what is wrong, never cut or changed.
TEST(ReportRules, RemarksAndCustomerCodesTheDatabaseCannotHoldAreRefused)
{
    // Each of these characters takes 2 bytes in Big5, so 100 of them make 200 bytes, the most a
    // remark can hold.
    const QString big5Full = QString(100, QChar(u'許'));  // 200 bytes: fits exactly
    // 202 bytes, 2 over the limit: the message counts the bytes and the excess.
    const QString twoOver = QString(100, QChar(u'許')) + QStringLiteral("ab");
    struct Case {
        QString remark;
        QString cust1;
        const char* message;  // null: taken
    };
    // The remark is checked before the first code, so a refused remark stops the case before the
    // code is looked at. A null message means both were taken.
    const Case cases[] = {
        {big5Full, QStringLiteral("A001"), nullptr},
        {QString(200, u'x'), QStringLiteral("許功蓋"), nullptr},
        {QStringLiteral("月底前核對～"), QString(), nullptr},
        {twoOver, QString(), "備註太長：共 202 個位元組，比報表表頭可存的 200 個位元組多了 2 個（中文字每字 2 個位元組）。請刪減後再按確定。"},
        {QString(201, u'x'), QString(), "備註太長：共 201 個位元組，比報表表頭可存的 200 個位元組多了 1 個（中文字每字 2 個位元組）。請刪減後再按確定。"},
        {QStringLiteral("简体们简"), QString(), "備註中有 Big5 無法儲存的字：简、们。請改用繁體字或其他寫法，報表不會替您更改備註。"},
        {QStringLiteral("ok 😀"), QString(), "備註中有 Big5 無法儲存的字：😀。請改用繁體字或其他寫法，報表不會替您更改備註。"},
        {QString(), QStringLiteral("A简"), "客戶代號「A简」中有 Big5 無法儲存的字：简。資料庫裡不會有這樣的代號，請改正後再查詢。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark.left(20).toStdString() + "|" + c.cust1.toStdString());
        try {
            ReportRules::checkRemark(c.remark);
            ReportValues v;
            ReportRules::customerRange(c.cust1, QString(), v);
            // Reaching this line means neither check threw.
            EXPECT_EQ(c.message, nullptr) << "accepted";
        } catch (const EConvertError& e) {
            // An ASSERT failure here returns from the whole test, so the cases after an unexpected
            // refusal are not run.
            ASSERT_NE(c.message, nullptr) << e.message();
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // The last code is checked as the first.
    ReportValues v;
    // The second code goes through the same Big5 check as the first, even though a blank first
    // code would otherwise make it unused.
    EXPECT_THROW(ReportRules::customerRange(QStringLiteral("A001"), QStringLiteral("们"), v), EConvertError);
}

TEST(ReportRules, PeriodTextUsesTheFullWidthTilde)
{
    const std::string text = ReportRules::periodText(periodOnly());
    // The period text is in CP950 bytes, and the full-width tilde between the two dates is its two
    // bytes A1 E3. The round trip on the next line shows they decode to ～.
    EXPECT_EQ(text, TextCodec::utf8ToCp950("查詢年月: ") + "2024/01/01\xA1\xE3" "2024/12/31");
    EXPECT_EQ(TextCodec::fromCp950(text), QStringLiteral("查詢年月: 2024/01/01～2024/12/31"));
}

TEST(ReportSql, SalesFillWithAndWithoutTheCustomerLine)
{
    ReportValues v = periodOnly();
    const StatementLines all = ReportSql::fillSales(v);
    const StatementLines expectedAll{
        "INSERT INTO TMP_143005 ( ",
        "CUST_ID,CUST_NAME,PROD_ID,PROD_NAME,U_PRICE,QTY) ",
        "SELECT A.CUST_ID,A.CUST_NAME,B.PD_ITEMID,C.PD_ITEMNAME,B.U_PRICE,SUM(B.V_QTY) ",
        "FROM SAL_MASTER A,SAL_SUB B,PROD_ITEM C ",
        " WHERE A.MASTERBILLID = B.MASTERBILLID ",
        " AND B.PD_ITEMID = C.PD_ITEMID ",
        " AND A.ACC_DATE BETWEEN '2024/01/01' AND '2024/12/31' ",
        " GROUP BY 1,2,3,4,5 ",
        " ORDER BY 1,3 ",
    };
    EXPECT_EQ(all, expectedAll);

    // The customer test depends on the first code alone.
    v.CUSTTO = "B001";
    // A last code alone adds no customer line, because the test is built only when the first code
    // is set.
    EXPECT_EQ(ReportSql::fillSales(v), expectedAll);

    // The quote is doubled and the blanks are kept, and the customer line goes between the date
    // line and GROUP BY. That makes ten lines in all.
    v.CUSTFROM = " O'NEIL ";
    v.CUSTTO = " O'NEIL ";
    const StatementLines some = ReportSql::fillSales(v);
    ASSERT_EQ(some.size(), 10u);
    EXPECT_EQ(some[7], " AND A.CUST_ID BETWEEN ' O''NEIL ' AND ' O''NEIL ' ");
    EXPECT_EQ(some[8], " GROUP BY 1,2,3,4,5 ");
}

TEST(ReportSql, ReturnTotalsShareThePeriodAndCustomerLines)
{
    ReportValues v = periodOnly();
    v.CUSTFROM = "A001";
    v.CUSTTO = "A009";
    const StatementLines sales = ReportSql::fillSales(v);
    const StatementLines returns = ReportSql::returnTotals(v);
    // The return query replaces only the select and from lines of the sales fill. Its other six
    // lines, from WHERE to ORDER BY, equal the sales lines from index 4 on, so both statements
    // share the period and customer tests.
    ASSERT_EQ(returns.size(), 8u);
    EXPECT_EQ(returns[0], "SELECT A.CUST_ID,A.CUST_NAME,B.PD_ITEMID,C.PD_ITEMNAME,B.U_PRICE,SUM(B.V_QTY * -1) AS QTY ");
    EXPECT_EQ(returns[1], "FROM SALBK_MASTER A,SALBK_SUB B,PROD_ITEM C ");
    EXPECT_EQ(StatementLines(returns.begin() + 2, returns.end()), StatementLines(sales.begin() + 4, sales.end()));
}

TEST(ReportSql, MinimumAmountIsOneLiteral)
{
    ReportValues v = periodOnly();
    // An amount with quotes in it must end up as one string literal with each quote doubled. It
    // must not become extra conditions in the HAVING clause.
    v.MINAMOUNT = "1' OR '1'='1";
    const StatementLines lines = ReportSql::customersUnderMinimum(v);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "SELECT CUST_ID,SUM(U_PRICE * QTY) AS AMT FROM TMP_143005 ");
    EXPECT_EQ(lines[2], "HAVING SUM(U_PRICE * QTY) < '1'' OR ''1''=''1' ");
}

TEST(ReportSql, TableStatements)
{
    const ReportValues v = periodOnly();
    EXPECT_EQ(ReportSql::createIndex(v), StatementLines{"CREATE INDEX TMP_143005_K ON TMP_143005 (CUST_ID, PROD_ID, U_PRICE)"});
    EXPECT_EQ(ReportSql::tableExists(v),
              StatementLines{"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TMP_143005' "});
    EXPECT_EQ(ReportSql::dropTable(v), StatementLines{"drop table TMP_143005"});
    // commandText ends each of the result statement's four lines with CR LF, as the expected text
    // shows.
    EXPECT_EQ(ReportSql::commandText(ReportSql::result(v)),
              "select CUST_ID,CUST_NAME,PROD_ID,PROD_NAME,U_PRICE,QTY,SUM(U_PRICE * QTY) AS AMT \r\n"
              "from TMP_143005\r\n group by 1,2,3,4,5,6 \r\n order by 1,3\r\n");
}

// What the request makes in a database is checked in ReportServerBlocksTest.
TEST(ReportSql, CreateMarkedTableHasNoColon)
{
    const std::string block = ReportSql::commandText(ReportSql::createMarkedTable("TMP_143005_"));
    // Any colon in the block would be taken by the query object for the start of a parameter name.
    EXPECT_EQ(block.find(':'), std::string::npos) << "no colon: the query object would take it for a parameter";
}

TEST(ReportSql, ServerMessagesLoseOnlyThePositionsInsideTheBlock)
{
    // Each trailing "At block line:" line is removed, however many there are. A message without
    // one is kept whole, and so is a line that only mentions the phrase midway.
    const std::pair<std::string, std::string> cases[] = {
        {"conversion error from string \"abc\"\nAt block line: 12, col: 5", "conversion error from string \"abc\""},
        {"deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 42\n"
         "At block line: 40, col: 9\nAt block line: 51, col: 3",
         "deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 42"},
        {"Error reading data from the connection.", "Error reading data from the connection."},
        {"a line that mentions At block line: 1 inside", "a line that mentions At block line: 1 inside"},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(ReportSql::withoutBlockPositions(message), shown);
}

TEST(ReportFiles, FindsAFileWhateverItsLetterCase)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString();
    // With no file of any letter case, the directory joined with the name as asked comes back.
    EXPECT_EQ(ReportFiles::findIgnoringCase(path, "Tarnvik.dat"), path + "/Tarnvik.dat") << "none: the name asked";
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // next lookup.
    std::ofstream(path + "/TARNVIK.DAT") << "x";
    EXPECT_EQ(ReportFiles::findIgnoringCase(path, "Tarnvik.dat"), path + "/TARNVIK.DAT");
    EXPECT_EQ(ReportFiles::findIgnoringCase(path, "Tarnvik.Dat"), path + "/TARNVIK.DAT");
    std::ofstream(path + "/Tarnvik.Dat") << "y";
    EXPECT_EQ(ReportFiles::findIgnoringCase(path, "Tarnvik.Dat"), path + "/Tarnvik.Dat") << "an exact match wins";
    // A directory of that name is not the file.
    QDir(dir.path()).mkdir("rpttemp.INI");
    // The only entry named like this is a directory, so the name as asked comes back.
    EXPECT_EQ(ReportFiles::findIgnoringCase(path, "rpttemp.ini"), path + "/rpttemp.ini");
}
