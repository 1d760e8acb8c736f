// The byte-level text helpers the driver plug-in, the report engine and the admin command
// share: SQL literals and trimming.

#include "Big5.h"
#include "SqlLiteral.h"
#include "Trimmed.h"

#include <gtest/gtest.h>

TEST(SqlLiteral, DoublesQuotesOnly)
{
    EXPECT_EQ(sqlLiteral("O'NEIL"), "O''NEIL");
    EXPECT_EQ(sqlLiteral("' OR '1'='1"), "'' OR ''1''=''1");
    EXPECT_EQ(sqlLiteral(" A 1 "), " A 1 ");
    EXPECT_EQ(sqlLiteral("''"), "''''");
    // Big5 text passes byte for byte ("許" is A5 5C: a backslash as trail byte).
    const std::string xu = big5("許功蓋");
    EXPECT_EQ(sqlLiteral(xu), xu);
}

TEST(Trimmed, BytesOfCode32OrBelowGoFromBothEndsOnly)
{
    const std::pair<std::string, std::string> cases[] = {
        {"  SYSDBA \t\r\n", "SYSDBA"},
        {std::string("ANN\0\0  ", 7), "ANN"},         // the padding of a CHAR column
        {"\x01 a b \x1f", "a b"},                      // blanks inside are kept
        {" \t\r\n", ""},
        {"", ""},
        {" " + big5("甲公司") + " ", big5("甲公司")},  // bytes of 0x80 and above are text
        {"\xA1\x40", "\xA1\x40"},                      // Big5's full-width blank is not trimmed
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(trimmed(text), expected) << text;
}
