// The batch command's command line: the date forms, the criteria handed on as the window's
// edits hold them, and every wrong command line refused with a message naming what is wrong.

#include "BatchOptions.h"

#include <gtest/gtest.h>

namespace {

// A fixed today makes the relative dates deterministic: "today" is 2026/03/01 and "yesterday" is
// 2026/02/28.
const QDate today(2026, 3, 1);

BatchOptions parse(const QStringList& arguments)
{
    return BatchCommandLine::parse(arguments, today);
}

}

TEST(BatchCommandLine, DatesAndCriteriaAsTheWindowHoldsThem)
{
    struct Case {
        QStringList arguments;
        QString from, to;
    };
    // Dates keep their digits as typed, with dashes turned into slashes: 2024-3-1 becomes
    // 2024/3/1, not 2024/03/01. "--name=value" gives the same result as two separate arguments.
    const Case cases[] = {
        {{"--from", "2026/02/01", "--to", "2026/02/28", "--pdf", "a.pdf"}, "2026/02/01", "2026/02/28"},
        {{"--from", "2024-02-29", "--to", "2024-3-1", "--pdf", "a.pdf"}, "2024/02/29", "2024/3/1"},
        {{"--from", "yesterday", "--to", "today", "--pdf", "a.pdf"}, "2026/02/28", "2026/03/01"},
        {{"--from=today", "--to=today", "--pdf=a.pdf"}, "2026/03/01", "2026/03/01"},
    };
    for (const Case& c : cases) {
        BatchOptions options = parse(c.arguments);
        EXPECT_EQ(options.criteria.dateFrom, c.from) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(options.criteria.dateTo, c.to) << c.arguments.join(u' ').toStdString();
    }

    // Customer codes, the minimum and the remark pass through unchanged, blanks and thousands
    // separators included. Without --pdf, pdf stays empty.
    BatchOptions options = parse({"--from", "today", "--to", "today", "--cust-from", " A001 ", "--cust-to", "B9",
                                  "--minimum", " 1,000 ", "--remark", "許功蓋", "--xlsx", "r.xlsx", "--csv", "r.csv"});
    EXPECT_EQ(options.criteria.custFrom, QStringLiteral(" A001 ")) << "codes as typed, blanks kept";
    EXPECT_EQ(options.criteria.custTo, QStringLiteral("B9"));
    EXPECT_EQ(options.criteria.minimum, QStringLiteral(" 1,000 "));
    EXPECT_EQ(options.remark, QStringLiteral("許功蓋"));
    EXPECT_TRUE(options.pdf.isEmpty());
    EXPECT_EQ(options.xlsx, QStringLiteral("r.xlsx"));
    EXPECT_EQ(options.csv, QStringLiteral("r.csv"));

    // 2026/13/01 is refused in the next test, so this passing shows --help is honoured even when
    // an earlier argument is invalid.
    EXPECT_TRUE(parse({"--from", "2026/13/01", "--help"}).help) << "--help wins over what comes before";
}

TEST(BatchCommandLine, WrongCommandLinesNameWhatIsWrong)
{
    struct Case {
        QStringList arguments;
        const char* named;
    };
    const QStringList period = {"--from", "today", "--to", "today"};
    // Each case gives the text the message must contain: a missing option, the bad value, or the
    // option with its value. 2026/02/29 is refused because 2026 is not a leap year, while
    // 2024-02-29 is accepted above.
    const Case cases[] = {
        {{"--to", "today", "--pdf", "a.pdf"}, "--from"},
        {{"--from", "today", "--pdf", "a.pdf"}, "--to"},
        {period, "--pdf"},
        {{"--from", "2026/13/01", "--to", "today", "--pdf", "a.pdf"}, "2026/13/01"},
        {{"--from", "2026/02/30", "--to", "today", "--pdf", "a.pdf"}, "2026/02/30"},
        {{"--from", "today", "--to", "2026/02/29", "--pdf", "a.pdf"}, "--to 2026/02/29"},
        {{"--from", "01/02/2026", "--to", "today", "--pdf", "a.pdf"}, "01/02/2026"},
        {{"--from", "2026/01-02", "--to", "today", "--pdf", "a.pdf"}, "2026/01-02"},
        {{"--from", "tomorrow", "--to", "today", "--pdf", "a.pdf"}, "tomorrow"},
        {period + QStringList{"--minimum", "abc", "--pdf", "a.pdf"}, "--minimum abc"},
        {period + QStringList{"--minimum", "1,5", "--pdf", "a.pdf"}, "--minimum 1,5"},
        {period + QStringList{"--minimum", "5'", "--pdf", "a.pdf"}, "5'"},
        {period + QStringList{"--pdf", "a.pdf", "--pdf", "b.pdf"}, "--pdf"},
        {period + QStringList{"--pdf", "same", "--csv", "./same"}, "--csv"},
        {period + QStringList{"--xlsx"}, "--xlsx"},
        {period + QStringList{"--csv="}, "--csv"},
        {period + QStringList{"--output", "a.pdf"}, "--output"},
        {period + QStringList{"a.pdf"}, "a.pdf"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.arguments);
            // A parse that returns means the command line was accepted. Only BatchUsageError
            // counts as a refusal; any other exception escapes the loop and fails the test.
            ADD_FAILURE() << "accepted: " << c.arguments.join(u' ').toStdString();
        } catch (const BatchUsageError& error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.named))) << message.toStdString();
            // U+3000 begins the CJK symbols block, so a first character at or above it rules out
            // the message opening with an ASCII option name.
            EXPECT_GE(message.front().unicode(), 0x3000u) << "first line in Chinese: " << message.toStdString();
        }
    }
}
