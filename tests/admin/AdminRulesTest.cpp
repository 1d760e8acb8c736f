// The administrator's command without a database: its command line, which table names are
// report tables and what a run's mark says, and the user names grant accepts.

#include "AdminCommandLine.h"
#include "GrantStatements.h"
#include "SweepRules.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using AdminCommandLine::Command;

// One refused command line and a piece of text its error message must contain.
struct WrongLine {
    std::vector<std::string> args;
    const char* complaint;
};

}

TEST(AdminCommandLine, WrongCommandLinesAreRefusedWithTheReason)
{
    const std::vector<WrongLine> cases = {
        {{}, "no command"},
        {{"repair"}, "unknown command 'repair'"},
        {{"check", "--dry-run"}, "unknown option '--dry-run'"},
        {{"check", "extra"}, "unexpected argument 'extra'"},
        {{"sweep", "--dry-run=yes"}, "takes no value"},
        {{"sweep", "--dry-run", "--dry-run"}, "given twice"},
        {{"sweep", "--admin-user"}, "needs a value"},
        {{"grant"}, "exactly one USER"},
        {{"grant", "A", "B"}, "exactly one USER"},
        {{"grant", "RPT"}, "administrator's login"},
        {{"sweep", "--admin-role", "x"}, "needs --admin-user"},
        {{"--help", "check"}, "takes nothing else"},
        // A password on the command line is refused, naming the ways that keep it out of sight.
        {{"grant", "RPT", "--password", "pw"}, "CUST_PROD_PASSWORD, or on standard input"},
        {{"grant", "RPT", "--password=pw"}, "--password is not taken"},
        {{"grant", "RPT", "--admin-password", "pw"}, "ISC_PASSWORD, or on standard input"},
        {{"sweep", "--admin-user", "boss", "--admin-password=pw"}, "--admin-password is not taken"},
    };
    // The complaint is matched as a substring, so each case lists only the distinctive part of the
    // message.
    for (const WrongLine& c : cases) {
        // The second argument is the administrator login taken from the environment; null means
        // there is none.
        const AdminCommandLine::Parsed parsed = AdminCommandLine::parse(c.args, nullptr);
        EXPECT_FALSE(parsed.arguments) << ::testing::PrintToString(c.args);
        EXPECT_NE(parsed.error.find(c.complaint), std::string::npos)
            << ::testing::PrintToString(c.args) << ": " << parsed.error;
    }
}

TEST(AdminCommandLine, AdministratorsLoginComesFromOptionsBeforeTheEnvironment)
{
    // The lambda dereferences the parsed arguments, so every line given to it must parse.
    auto parse = [](std::vector<std::string> args, const char* user) {
        return *AdminCommandLine::parse(args, user).arguments;
    };
    // With no options, grant takes the environment's user and the role RDB$ADMIN.
    const auto fromEnvironment = parse({"grant", "rpt"}, "SYSDBA");
    EXPECT_EQ(fromEnvironment.command, Command::Grant);
    EXPECT_EQ(fromEnvironment.reportUser, "rpt");
    ASSERT_TRUE(fromEnvironment.admin);
    EXPECT_EQ(fromEnvironment.admin->user, "SYSDBA");
    EXPECT_EQ(fromEnvironment.admin->role, "RDB$ADMIN");

    // An option value can follow after "=" or as the next argument; both forms appear here.
    const auto fromOptions
        = parse({"sweep", "--admin-user=boss", "--dry-run", "--include-unmarked", "--admin-role", "NONE"}, "SYSDBA");
    EXPECT_TRUE(fromOptions.dryRun);
    EXPECT_TRUE(fromOptions.includeUnmarked);
    ASSERT_TRUE(fromOptions.admin);
    EXPECT_EQ(fromOptions.admin->user, "boss");
    EXPECT_EQ(fromOptions.admin->role, "NONE");

    // Without either, sweep keeps the configuration's login; check always does.
    EXPECT_FALSE(parse({"sweep"}, nullptr).admin);
    EXPECT_FALSE(parse({"sweep"}, nullptr).includeUnmarked);
    EXPECT_FALSE(parse({"check"}, "SYSDBA").admin);
    // A lone --help parses as the Help command with no login.
    EXPECT_EQ(parse({"--help"}, nullptr).command, Command::Help);
}

TEST(SweepRules, OnlyTheReportTablesNameShapeCounts)
{
    // A report table name is TMP_, six digits, an underscore and one or more digits; a 15-digit
    // run number is still accepted.
    for (const char* name : {"TMP_143005_1", "TMP_000000_123456789012345", "TMP_235959_07"})
        EXPECT_TRUE(SweepRules::isReportTableName(name)) << name;
    // Rejected: five or seven digits, a missing or empty run number, trailing text, lower case, an
    // extra prefix, a dash, a doubled underscore, an unrelated name and the empty string.
    for (const char* name : {"TMP_14300_1", "TMP_1430055_1", "TMP_143005_", "TMP_143005", "TMP_143005_1A",
                             "TMP_143005_1_K", "TMP_14300A_1", "tmp_143005_1", "XTMP_143005_1", "TMP_143005-1",
                             "TMP__143005_1", "SAL_MASTER", ""})
        EXPECT_FALSE(SweepRules::isReportTableName(name)) << name;
}

TEST(SweepRules, OnlyALiveAttachmentsExactMarkKeepsATable)
{
    using SweepRules::Verdict;
    const std::set<long long> live = {7, 42};
    EXPECT_EQ(SweepRules::runMark(42), "cust_prod run, attachment 42");
    // A mark naming a live attachment is InProgress; a well-formed mark naming any other
    // attachment is AttachmentGone.
    EXPECT_EQ(SweepRules::verdict(SweepRules::runMark(42), live), Verdict::InProgress);
    EXPECT_EQ(SweepRules::verdict(SweepRules::runMark(43), live), Verdict::AttachmentGone);
    // Anything but the exact text is NoMark: a missing number, a trailing space, non-digits, a
    // sign, a changed case, a prefix, or a 19-digit number.
    for (const char* notAMark : {"", "cust_prod run, attachment ", "cust_prod run, attachment 42 ",
                                 "cust_prod run, attachment 4x2", "cust_prod run, attachment -42",
                                 "Cust_prod run, attachment 42", "report of cust_prod run, attachment 42",
                                 "cust_prod run, attachment 1234567890123456789"})
        EXPECT_EQ(SweepRules::verdict(notAMark, live), Verdict::NoMark) << notAMark;
}

TEST(GrantStatements, OnlyPlainUserNamesAndPasswordsStayLiterals)
{
    // Accepted: a letter first, then letters, digits, _ or $, up to 31 characters; the
    // 32-character name is refused.
    for (const char* name : {"RPT", "rpt_user", "A$1", "R234567890123456789012345678901"})
        EXPECT_TRUE(GrantStatements::isPlainUserName(name)) << name;
    for (const char* name : {"O'NEIL", "rpt user", "1RPT", "_RPT", "\"RPT\"", "RPT;DROP", "報表",
                             "R2345678901234567890123456789012", ""})
        EXPECT_FALSE(GrantStatements::isPlainUserName(name)) << name;
    // createUser upper-cases the name and doubles the quote inside the password literal.
    EXPECT_EQ(GrantStatements::createUser("rpt", "it's"), "CREATE USER RPT PASSWORD 'it''s'");
}

// A name that would widen the grant (PUBLIC: everyone), or that is the server's own, is refused
// whatever its case; names that merely contain those words pass.
TEST(GrantStatements, NamesThatWouldWidenTheGrantAreRefusedWithTheReason)
{
    const std::vector<std::pair<const char*, const char*>> refused = {
        {"PUBLIC", "PUBLIC 代表伺服器上的每一個登入帳號"}, {"public", "PUBLIC 代表"},
        {"RDB$ADMIN", "以 RDB$ 開頭"}, {"rdb$x", "以 RDB$ 開頭"}, {"MON$ATTACHMENTS", "以 MON$ 開頭"},
        {"SEC$USERS", "以 SEC$ 開頭"}, {"sysdba", "SYSDBA 是伺服器的管理員"}, {"SELECT", "SELECT 是資料庫語言的保留字"},
        {"user", "USER 是資料庫語言的保留字"}, {"Current_Role", "CURRENT_ROLE 是資料庫語言的保留字"},
    };
    for (const auto& [name, reason] : refused) {
        const std::optional<std::string> refusal = GrantStatements::refusal(name);
        ASSERT_TRUE(refusal) << name;
        // rfind with position 0 checks that the refusal starts with the expected reason.
        EXPECT_EQ(refusal->rfind(reason, 0), 0u) << name << ": " << *refusal;
    }
    // Names that only contain a refused word, or extend one, are accepted.
    for (const char* name : {"RPT", "PUBLIC1", "RPT_RDB$", "SELECTOR", "USERS", "MONEY"})
        EXPECT_FALSE(GrantStatements::refusal(name)) << name;
}

TEST(AdminCommandLine, HelpAndWrongLinesAsTheBuiltCommandAnswersThem)
{
    // The built executable runs with only PATH in its environment, so no login variables from the
    // test's own environment reach it.
    auto run = [](const QStringList& args) {
        QProcess process;
        QProcessEnvironment environment;
        environment.insert("PATH", "/usr/bin:/bin");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(CUSTPROD_EXEDIR "/cust_prod-admin"), args);
        process.waitForFinished(30000);
        // A run that does not exit normally reports -1 as its code.
        return std::make_tuple(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                               process.readAllStandardOutput().toStdString(),
                               process.readAllStandardError().toStdString());
    };
    // Help exits with 0 and prints its usage on standard output.
    const auto [helpCode, helpOut, helpErr] = run({"--help"});
    EXPECT_EQ(helpCode, 0) << helpErr;
    for (const char* part : {"cust_prod-admin check", "grant USER [--admin-user NAME]", "sweep [--dry-run]", "ISC_USER",
                             "--include-unmarked", "CUST_PROD_PASSWORD"})
        EXPECT_NE(helpOut.find(part), std::string::npos) << part;

    // Each wrong line exits with 2, prints nothing on standard output, and prints the usage on
    // standard error.
    for (const QStringList& wrong : {QStringList{}, QStringList{"repair"}, QStringList{"grant", "RPT", "--password", "pw"},
                                     QStringList{"sweep", "--force"}}) {
        const auto [code, out, err] = run(wrong);
        EXPECT_EQ(code, 2) << wrong.join(' ').toStdString();
        EXPECT_TRUE(out.empty()) << out;
        EXPECT_NE(err.find("usage: cust_prod-admin check"), std::string::npos) << err;
    }
}
