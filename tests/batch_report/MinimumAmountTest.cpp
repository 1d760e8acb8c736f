// The minimum amount as a clerk writes it, the same rule for the window and the batch
// command: its plain form goes into the run's statement, where the server must take it; a
// text that is no amount is refused before anything is done.

#include "DbTestSupport.h"
#include "Exception.h"
#include "MinimumAmount.h"
#include "ReportRules.h"
#include "ReportStatements.h"

#include <gtest/gtest.h>

#include <optional>

TEST(MinimumAmount, PlainFormsTheServerTakesAndTextsThatAreNoAmount)
{
    DbTestEnvironment env;
    auto db = env.connect(env.createDatabase(Engine::Embedded, "minimum.fdb"), Engine::Embedded);
    db->execute("CREATE TABLE T (CUST_ID VARCHAR(15), U_PRICE DOUBLE PRECISION, QTY DOUBLE PRECISION)", {});
    db->execute("INSERT INTO T VALUES ('A', 2, 3)", {});  // an amount of 6
    struct Case {
        const char* typed;
        std::optional<std::string> plain;  // none: not an amount
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"1000", "1000"},
        {"1,000", "1000"},
        {"1,234,567.89", "1234567.89"},
        {" -250.5 ", "-250.5"},
        {"+5", "5"},
        {".5", "0.5"},
        {"-.5", "-0.5"},
        {"5.", "5"},
        {"007", "007"},
        {"１，０００", "1000"},   // full-width, as an input method gives them
        {"－３．５", "-3.5"},
        {"abc", std::nullopt},
        {"一千", std::nullopt},
        {"1,5", std::nullopt},     // a decimal comma is no thousands separator
        {"12,34", std::nullopt},
        {"1,0000", std::nullopt},
        {",100", std::nullopt},
        {"1e3", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"5 5", std::nullopt},
        {"5'", std::nullopt},
        {"0x10", std::nullopt},
        {"Inf", std::nullopt},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
         std::nullopt},  // beyond a double's range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        if (!c.plain) {
            try {
                ReportRules::minimumAmount(typed);
                ADD_FAILURE() << "taken";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.message(), std::string("篩選額度「") + c.typed + "」不是金額。請輸入數字，例如 1000、1,000 或 -250.5");
            }
            continue;
        }
        const std::string plain = ReportRules::minimumAmount(typed);
        EXPECT_EQ(plain, *c.plain);
        if (plain.empty())
            continue;
        // The run's statement for the customers under the minimum, on a table of its shape.
        ReportValues values;
        values.TMPTABLE = "T";
        values.MINAMOUNT = plain;
        std::string sql;
        for (const std::string& line : ReportSql::customersUnderMinimum(values))
            sql += line + "\r\n";
        const DataPacket under = db->query(sql, {});
        EXPECT_EQ(under.rows.size(), std::stod(plain) > 6 ? 1u : 0u);
    }
}

// The server compares a plain form of at most 52 characters; a longer one is refused here,
// before anything is done, rather than by the server after the table was built.
TEST(MinimumAmount, PlainFormsLongerThanTheServerTakesAreRefused)
{
    DbTestEnvironment env;
    auto db = env.connect(env.createDatabase(Engine::Embedded, "minimum-limit.fdb"), Engine::Embedded);
    db->execute("CREATE TABLE T (CUST_ID VARCHAR(15), U_PRICE DOUBLE PRECISION, QTY DOUBLE PRECISION)", {});
    db->execute("INSERT INTO T VALUES ('A', 2, 3)", {});
    const std::string longest[] = {"1" + std::string(51, '0'), "-" + std::string(51, '9'), "0." + std::string(50, '5')};
    for (const std::string& typed : longest) {
        SCOPED_TRACE(typed);
        ASSERT_EQ(typed.size(), size_t(ReportRules::MinimumAmountLongest));
        ReportValues values;
        values.TMPTABLE = "T";
        values.MINAMOUNT = ReportRules::minimumAmount(QString::fromStdString(typed));
        std::string sql;
        for (const std::string& line : ReportSql::customersUnderMinimum(values))
            sql += line + "\r\n";
        EXPECT_NO_THROW(db->query(sql, {}));
    }
    struct Case {
        std::string typed;
        int plainLength;
    };
    const Case tooLong[] = {
        {"1" + std::string(52, '0'), 53},
        {"0." + std::string(51, '5'), 53},
        {"1" + std::string(308, '0'), 309},
        {"1,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000", 55},  // typed with commas
    };
    for (const Case& c : tooLong) {
        SCOPED_TRACE(c.typed);
        try {
            ReportRules::minimumAmount(QString::fromStdString(c.typed));
            ADD_FAILURE() << "taken";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "篩選額度「" + c.typed + "」太長：去掉千分位後有 " + std::to_string(c.plainLength)
                                       + " 個字元，資料庫最多只能比較 52 個字元的金額");
        }
    }
}
