// The minimum amount the batch command takes is the one the database takes: for each text,
// the engine's rule agrees with the server's own conversion in the run's statement.

#include "DbTestSupport.h"
#include "MinimumAmount.h"
#include "ReportStatements.h"
#include "TextCodec.h"

#include <gtest/gtest.h>

TEST(MinimumAmount, AgreesWithTheServersConversion)
{
    DbTestEnvironment env;
    auto db = env.connect(env.createDatabase(Engine::Embedded, "minimum.fdb"), Engine::Embedded);
    db->execute("CREATE TABLE T (CUST_ID VARCHAR(15), U_PRICE DOUBLE PRECISION, QTY DOUBLE PRECISION)", {});
    db->execute("INSERT INTO T VALUES ('A', 2, 3)", {});
    const char* texts[] = {"12.5", " 12.5 ", "+5",  "-5",   ".5",    "5.",   "-.5",  "1e3",  "1E+3",   "1.e3",
                           "00012", "1e308", "1e",  "e3",   ".e3",   ".",    "+",    "- 5",  "abc",    "5 5",
                           "0x10", "1,000", "\t5", "5\t",  "1.2.3", "1d3",  "Inf",  "NaN",  "12abc",  "1e3.5",
                           "1e400", "1.8e308", "1e-400", "5'", "１２", "1e+"};
    for (const char* text : texts) {
        bool serverTakesIt = true;
        try {
            // The run's statement for the customers under the minimum (ReportSql), on a table of
            // the run's shape.
            ReportValues values;
            values.TMPTABLE = "T";
            values.MINAMOUNT = TextCodec::utf8ToCp950(text);
            std::string sql;
            for (const std::string& line : ReportSql::customersUnderMinimum(values))
                sql += line + "\r\n";
            db->query(sql, {});
        } catch (const std::exception&) {
            serverTakesIt = false;
        }
        EXPECT_EQ(ReportRules::isMinimumAmount(QString::fromUtf8(text)), serverTakesIt) << "[" << text << "]";
    }
    EXPECT_TRUE(ReportRules::isMinimumAmount(QStringLiteral("   "))) << "blank: no minimum";
    EXPECT_TRUE(ReportRules::isMinimumAmount(QString()));
}
