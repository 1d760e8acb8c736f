#include "TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, RoundTripsBig5IncludingBackslashTrailBytes)
{
    // "許" is A5 5C in Big5: its trail byte is a backslash and must pass unchanged.
    const std::string big5 = "\xab\xc8\xa4\xe1 \xb3\x5c \xa1\xe3";
    const QString text = TextCodec::fromCp950(big5);
    EXPECT_EQ(text, QString::fromUtf8("客戶 許 ～"));
    EXPECT_EQ(TextCodec::toCp950(text), big5);
}

TEST(TextCodec, UnconvertibleInputIsMarkedNotThrown)
{
    EXPECT_EQ(TextCodec::fromCp950("a\xa4"), QString::fromUtf8("a\xEF\xBF\xBD"));
    EXPECT_EQ(TextCodec::toCp950(QString::fromUtf8("x😀y")), "x?y");
}

TEST(TextCodec, TruncationKeepsWholeCharacters)
{
    const std::string big5 = "ab\xab\xc8\xa4\xe1"; // "ab客戶"
    EXPECT_EQ(TextCodec::truncateCp950(big5, 6), big5);
    EXPECT_EQ(TextCodec::truncateCp950(big5, 5), "ab\xab\xc8");
    EXPECT_EQ(TextCodec::truncateCp950(big5, 3), "ab");
}

// Server and system messages: the database's Big5 text quoted in them is decoded, while
// paths and system texts already in UTF-8 stay as they are, also side by side in one message.
TEST(TextCodec, MessagesKeepUtf8AndDecodeOnlyTheBig5Rest)
{
    const std::string big5Amount = TextCodec::toCp950(QString::fromUtf8("一千"));
    const std::string big5Code = "A\xA5\x5C"; // A功: the trail byte is a backslash
    const std::string utf8Path = "/srv/銷售資料/POS.fdb";
    const std::string utf8System = "沒有此一檔案或目錄";
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"plain ASCII \"x\"", "plain ASCII \"x\""},
        {"conversion error from string \"" + big5Amount + "\"", "conversion error from string \"一千\""},
        {"conversion error from string \"" + big5Code + "\"", "conversion error from string \"A功\""},
        {"I/O error during \"open\" operation for file \"" + utf8Path + "\"\nError while trying to open file\n"
             + utf8System,
         "I/O error during \"open\" operation for file \"/srv/銷售資料/POS.fdb\"\nError while trying to open file\n"
             + utf8System},
        {"value \"" + big5Amount + "\" in file \"" + utf8Path + "\"",
         "value \"一千\" in file \"/srv/銷售資料/POS.fdb\""},
        {"broken \xA4", "broken \xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextCodec::messageToUtf8(c.bytes), c.expected) << c.expected;
}
