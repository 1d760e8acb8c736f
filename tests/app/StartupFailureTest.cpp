// The built program, run as a child process against configuration files in a temporary
// EXEDIR: every way the connection can fail at start-up ends it with exit code 1 and the
// "Application Error" report on standard error.

#include "AppTestSupport.h"
#include "ProcessSecrets.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

struct FailureCase {
    const char* name;
    // Lays out the directory; returns the text the report must contain.
    std::function<std::string(AppTestDir&)> arrange;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const std::string kPlugin = "libdbxfb.so";

std::vector<FailureCase> failureCases()
{
    return {
        {"MissingConnectionFile",
         [](AppTestDir& d) {
             d.writeDrivers();
             return "Driver/Connection Registry File '" + d.path("dbxconnections.ini") + "' not found.";
         }},
        {"NoDulmarSection",
         [](AppTestDir& d) {
             d.writeDrivers();
             d.writeFile("dbxconnections.ini", "[Other]\r\nDriverName=Interbase\r\nDatabase=x.fdb\r\n");
             return std::string("Missing DriverName property.");
         }},
        {"MissingDriverFile",
         [](AppTestDir& d) {
             d.writeConnection("x.fdb");
             return std::string("DLL/Shared Library Name not Set.");
         }},
        {"DriverLibraryCannotBeLoaded",
         [](AppTestDir& d) {
             d.writeDrivers("libdbxnothere.so");
             d.writeConnection("x.fdb");
             return std::string("Unable to Load libdbxnothere.so.");
         }},
        {"VendorLibraryCannotBeLoaded",
         [](AppTestDir& d) {
             d.writeDrivers(kPlugin, "libfbnothere.so.2");
             d.writeConnection("x.fdb");
             return std::string("Unable to Load libfbnothere.so.2.");
         }},
        {"EntryPointMissing",
         [](AppTestDir& d) {
             d.writeDrivers(kPlugin, "libfbclient.so.2", "getSQLDriverNOTHERE");
             d.writeConnection("x.fdb");
             return std::string("Unable to Find Procedure getSQLDriverNOTHERE.");
         }},
        {"ServerUnreachable",
         [](AppTestDir& d) {
             d.writeDrivers();
             // Nothing listens on port 1 of the loopback address.
             d.writeConnection("127.0.0.1/1:/data/POSDATA.GDB");
             return std::string("Unable to complete network request to host \"127.0.0.1\"");
         }},
        {"SectionDatabaseIsTheOneOpened",
         [](AppTestDir& d) {
             d.writeDrivers();
             // The stored value names a server; the section's file, which does not exist, is
             // the one the engine is asked for.
             d.writeConnection(d.path("missing.fdb"));
             return "\"" + d.path("missing.fdb") + "\"";
         }},
    };
}

class StartupFailure : public ::testing::TestWithParam<FailureCase> {};

}

TEST_P(StartupFailure, EndsWithExitCodeOneAndTheReport)
{
    AppTestDir dir;
    const std::string expected = GetParam().arrange(dir);
    const AppTestDir::Run run = dir.runProgram();
    ASSERT_TRUE(run.finished) << "the program did not end:\n" << run.standardError.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    const std::string err = run.standardError.toStdString();
    EXPECT_NE(err.find("Application Error"), std::string::npos) << err;
    EXPECT_NE(err.find("Exception "), std::string::npos) << err;
    EXPECT_NE(err.find(" in module cust_prod at "), std::string::npos) << err;
    EXPECT_NE(err.find(expected), std::string::npos) << "expected: " << expected << "\nstderr:\n" << err;
}

INSTANTIATE_TEST_SUITE_P(Connection, StartupFailure, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupFailureOnServer, ServerRefusingTheUserEndsWithItsMessage)
{
    const auto server = findTestServer();
    if (!server)
        GTEST_SKIP() << "no Firebird server on loopback (scripts/firebird-server.sh start)";
    AppTestDir dir;
    dir.writeDrivers();
    dir.writeConnection(server->host + ":/var/lib/firebird/3.0/data/POSDATA.GDB", server->user, "not-the-password");
    const AppTestDir::Run run = dir.runProgram();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    const std::string err = run.standardError.toStdString();
    EXPECT_NE(err.find("Application Error"), std::string::npos) << err;
    EXPECT_NE(err.find("Your user name and password are not defined"), std::string::npos) << err;
}

// The box of a failed start puts the clerk's line above its text: what happened and what to do.
TEST(StartupFailureBox, AnUnreachableServerLeadsWithTheClerksLine)
{
    AppTestDir dir;
    dir.writeDrivers();
    dir.writeConnection("127.0.0.1/1:/data/POSDATA.GDB");
    const AppTestDir::Run run = dir.runProgram();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    // The offscreen platform writes the box to standard error: "[message box] caption: text".
    const QString box = QStringLiteral("[message box] 客戶區間商品數量表: ");
    const qsizetype at = run.standardError.indexOf(box);
    ASSERT_GE(at, 0) << run.standardError.toStdString();
    const QString text = run.standardError.mid(at + box.size());
    const qsizetype lineEnd = text.indexOf(QStringLiteral("\r\n"));
    ASSERT_GT(lineEnd, 0) << text.toStdString();
    const QString first = text.left(lineEnd);
    EXPECT_TRUE(first.contains(QStringLiteral("無法連線")) && first.contains(QStringLiteral("網路")))
        << first.toStdString();
    EXPECT_TRUE(text.mid(lineEnd + 2).startsWith(QStringLiteral("Exception ESQLError in module cust_prod at ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Unable to complete network request to host \"127.0.0.1\"")));
}

// An empty login in the connection file is an error of its own: the client library would
// otherwise log in as whoever the environment's ISC_USER and ISC_PASSWORD name (as the
// administrator's own commands are often run).
TEST(StartupFailureLogin, AnEmptyUserNameIsRefusedNotTakenFromTheEnvironment)
{
    AppTestDir dir;
    dir.writeDrivers();
    dir.writeConnection(dir.createDatabase("login.fdb"), "", "");
    qputenv("ISC_USER", "SYSDBA");
    qputenv("ISC_PASSWORD", "masterkey");
    const AppTestDir::Run run = dir.runProgram(20000);
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    ASSERT_TRUE(run.finished) << "the program started with the environment's login";
    EXPECT_EQ(run.exitCode, 1);
    const std::string err = run.standardError.toStdString();
    EXPECT_NE(err.find("no login configured: User_Name is empty in '" + dir.path("dbxconnections.ini") + "'"),
              std::string::npos)
        << err;
}

// The program holds the database password from its start: it runs with a core size limit of
// 0 whatever limit it was started with. It is held in its login by a server that never answers.
TEST(ProgramProcess, RunsWithoutCoreDumpsWhileItHoldsThePassword)
{
    ProcessSecrets::CoreDumpsAllowed allowed;
    if (!allowed.skipReason().empty())
        GTEST_SKIP() << allowed.skipReason();
    ProcessSecrets::SilentPort server;
    AppTestDir dir;
    dir.writeDrivers();
    dir.writeConnection("127.0.0.1/" + std::to_string(server.port()) + ":/data/POSDATA.GDB", "RPT", "s3cret-pw");
    std::string limit, ownLimit, commandLine;
    dir.runProgram(3000, [&](qint64 pid) {
        ownLimit = ProcessSecrets::coreLimit(::getpid());
        ASSERT_TRUE(server.waitForClient(20000)) << "the program never reached the server";
        limit = ProcessSecrets::coreLimit(pid_t(pid));
        commandLine = ProcessSecrets::commandLine(pid_t(pid));
    });
    EXPECT_NE(ownLimit.rfind("0 ", 0), 0u) << "the test's own limit: " << ownLimit;
    EXPECT_EQ(limit, "0 0");
    EXPECT_NE(commandLine.find("cust_prod"), std::string::npos) << commandLine;
}
