// `cust_prod-admin grant USER` on the loopback server: the user it makes can do what a report
// run, the customer lookup and its search do, proved by a real run as that user, and nothing
// else; refused administrators and unusable names leave nothing behind; passwords never show
// on its command line.

#include "AdminTestSupport.h"
#include "GrantStatements.h"
#include "ProcessSecrets.h"
#include "ReportFixture.h"

#include "Clock.h"
#include "Exception.h"
#include "MessageBox.h"
#include "ReportRun.h"
#include "SQLDataSet.h"
#include "SQLQuery.h"
#include "SearchStatement.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "TextCodec.h"
#include "Tfrmcust_prod.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>
#include <utility>
#include <vector>

namespace {

Fixture smallShop()
{
    Fixture f;
    // One product name is converted to CP950 and the other is plain ASCII, so the run handles both
    // kinds of bytes.
    f.products = {{"P01", TextCodec::utf8ToCp950("鉛筆")}, {"P02", "Pen"}};
    const QDate d(2024, 5, 2);
    // All three documents fall on May 2, 5 and 7, 2024, inside the 2024/05/01 to 2024/05/31 range
    // the report test enters.
    f.documents = {
        {false, "S1", "A001", TextCodec::utf8ToCp950("甲公司"), d, {{"P01", 5.0, 10}, {"P02", 2.5, 3}}},
        {false, "S2", "B001", "Bee", d.addDays(3), {{"P02", 2.5, 4}}},
        {true, "R1", "A001", TextCodec::utf8ToCp950("甲公司"), d.addDays(5), {{"P01", 5.0, 2}}},
    };
    return f;
}

class GrantCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::make_unique<AdminToolDir>();
        if (!dir_->skipReason().empty())
            GTEST_SKIP() << dir_->skipReason();
        // A fresh name for each test, so a user left over from an earlier run cannot turn
        // "created" into "already exists".
        user_ = uniqueUserName("CPRPT");
    }
    void TearDown() override
    {
        // When the test was skipped, dir_ has no database or administrator. Dropping only when the
        // user exists makes this safe for tests that never created one.
        if (dir_ && dir_->skipReason().empty())
            dir_->dropUserIfExists(user_);
    }

    bool userExists(const std::string& name)
    {
        auto admin = directConnection(dir_->database(), dir_->admin().user, dir_->admin().password, "RDB$ADMIN");
        return !admin->query("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = ?", {DbxParam::fromText(name)}).rows.empty();
    }

    std::unique_ptr<AdminToolDir> dir_;
    std::string user_;
};

}

TEST_F(GrantCommandTest, GrantedUserRunsTheReportAndTheLookupButReadsNoOtherTable)
{
    TSQLConnection& owner = dir_->owner();
    insertFixture(owner, smallShop());
    owner.execute("INSERT INTO CUSTOMER VALUES ('A001', 'A')", {});
    owner.execute("INSERT INTO CUSTOMER VALUES ('B001', 'B')", {});
    owner.execute("CREATE TABLE PAYROLL (NAME VARCHAR(20), SALARY DOUBLE PRECISION)", {});
    owner.execute("INSERT INTO PAYROLL VALUES ('boss', 99999)", {});

    // The new user's password on standard input, as a script gives it.
    const ToolRun grant = dir_->run({"grant", QString::fromStdString(user_)}, dir_->adminEnvironment(), "rpt'pw\n");
    // An assertion rather than an expectation, because every step after this logs in as the new
    // user.
    ASSERT_EQ(grant.exitCode, 0) << grant.out << grant.err;
    EXPECT_NE(grant.out.find("已建立使用者 " + user_), std::string::npos) << grant.out;
    // The runs' shared working table is made, and the user may use it; no CREATE TABLE.
    EXPECT_NE(grant.out.find("已建立報表共用暫存表 CUST_PROD_REPORT"), std::string::npos) << grant.out;
    for (const char* right : {"SELECT ON CUST_PROD_REPORT", "INSERT ON CUST_PROD_REPORT", "UPDATE ON CUST_PROD_REPORT",
                              "DELETE ON CUST_PROD_REPORT"})
        EXPECT_NE(grant.out.find(right), std::string::npos) << right << "\n" << grant.out;
    EXPECT_EQ(grant.out.find("CREATE TABLE"), std::string::npos) << grant.out;
    // Again, with a password in the environment: the user is there and keeps its password.
    QProcessEnvironment withPassword = dir_->adminEnvironment();
    withPassword.insert("CUST_PROD_PASSWORD", "other");
    const ToolRun again = dir_->run({"grant", QString::fromStdString(user_)}, withPassword);
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("已存在"), std::string::npos) << again.out;

    // The configuration names the report user: the check passes every line, the shared report
    // table included (written and cleared by that user).
    dir_->configureLogin(user_, "rpt'pw");
    // The password holds a quote, so passing the check also shows the tool quoted it when it
    // created the user.
    const ToolRun check = dir_->run({"check"});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("[通過] 報表暫存表：共用暫存表 CUST_PROD_REPORT 可寫入"), std::string::npos) << check.out;

    // A real run, in process, as that user.
    std::vector<QString> messages;
    MessageBox::ScopedHandler answer([&](const MessageBox::Request& request) {
        messages.push_back(request.text);
        return QMessageBox::Ok;
    });
    Clock::set(QDateTime(QDate(2025, 1, 10), QTime(9, 15, 0)));
    {
        Tfrmcust_prod form;
        form.show();
        form.bsSkinDateEdit1->setText("2024/05/01");
        form.bsSkinDateEdit2->setText("2024/05/31");
        form.bsSkinButton1->Click();
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        EXPECT_FALSE(form.isVisible()) << "a successful run closes the window";
        EXPECT_EQ(form.reportRun().values().TMPTABLE, "CUST_PROD_REPORT") << "the run used the shared table";
        EXPECT_EQ(dir_->owner()
                      .query("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TMP_'", {})
                      .rows.at(0)
                      .at(0)
                      .asInteger(),
                  0);

        // The customer lookup's list and its search, on the run's connection.
        TSQLQuery lookup(&form);
        // The lookup reuses the form's connection, so it runs with the report user's rights.
        lookup.setSQLConnection(form.SQLConnection1);
        lookup.sql().setText(form.SQL_CUST->commandText());
        lookup.open();
        EXPECT_EQ(lookup.recordCount(), 2);
        lookup.close();
        // A prefix search for "B" on CUST_ID matches only B001, so one row is expected.
        lookup.sql().setText(SearchStatement::text(SearchStatement::lines("CUSTOMER", {"CUST_ID", "CUST_NAME"}, "CUST_ID", MatchMode::Prefix, "B")));
        lookup.open();
        EXPECT_EQ(lookup.recordCount(), 1);
        lookup.close();

        lookup.sql().setText("SELECT * FROM PAYROLL");
        try {
            // A successful open means the user can read a table the grant never covered.
            lookup.open();
            ADD_FAILURE() << "the report user read another table";
        } catch (const ESQLError& error) {
            EXPECT_NE(error.message().find("no permission for SELECT access to TABLE PAYROLL"), std::string::npos)
                << error.message();
        }
    }
    Clock::set(std::nullopt);
    // The rows the run wrote to temp.cds must match the report computed from the same fixture and
    // date range; describe() turns both into readable text for the failure message.
    EXPECT_EQ(describe(reportRowsOfFile(dir_->env().path("temp.cds"))),
              describe(expectedReport(smallShop(), {QDate(2024, 5, 1), QDate(2024, 5, 31), "", "", std::nullopt})));
}

TEST_F(GrantCommandTest, WrongAdministratorPasswordCreatesNothing)
{
    QProcessEnvironment environment = dir_->adminEnvironment();
    environment.insert("ISC_PASSWORD", "not-the-password");
    const ToolRun run = dir_->run({"grant", QString::fromStdString(user_)}, environment, "pw\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("[失敗] 管理員登入"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Your user name and password are not defined"), std::string::npos) << run.out;
    // The administrator login failed, so no user may exist afterwards.
    EXPECT_FALSE(userExists(user_));
}

TEST_F(GrantCommandTest, UserNameWithAQuoteIsRefusedBeforeAnythingIsDone)
{
    const std::string name = user_ + "'X";
    const ToolRun run = dir_->run({"grant", QString::fromStdString(name)}, dir_->adminEnvironment(), "pw\n");
    // Exit status 2 is used for a refused name, as distinct from 1 for a failure on the server.
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    EXPECT_NE(run.err.find("is not a plain user name"), std::string::npos) << run.err;
    EXPECT_FALSE(userExists(user_));
    // Neither the plain name nor the quoted one may exist, since the refusal must come before
    // anything is sent to the server.
    EXPECT_FALSE(userExists(name));
}

TEST_F(GrantCommandTest, DatabaseWithoutTheReportsTablesGetsNoUser)
{
    dir_->owner().execute("DROP TABLE SAL_SUB", {});
    const ToolRun run = dir_->run({"grant", QString::fromStdString(user_)}, dir_->adminEnvironment(), "pw\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The tool checks the tables before creating the user, so a missing table leaves no user
    // behind.
    EXPECT_NE(run.out.find("資料庫中沒有 SAL_SUB"), std::string::npos) << run.out;
    EXPECT_FALSE(userExists(user_));
}

// Names that would widen the least privilege, or that are the server's or the database's own:
// refused before anything is made, Traditional Chinese first, exit status 2; the grants the
// shop gave everyone (PUBLIC) stay as they were.
TEST_F(GrantCommandTest, NamesThatWouldWidenThePrivilegeAreRefusedAndNothingIsTouched)
{
    TSQLConnection& owner = dir_->owner();
    owner.execute("GRANT SELECT ON PROD_ITEM TO PUBLIC", {});
    const std::string role = uniqueUserName("CPROLE");
    owner.execute("CREATE ROLE " + role, {});
    auto privilegesOf = [&](const std::string& name) {
        return owner.query("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ?", {DbxParam::fromText(name)})
            .rows.at(0)
            .at(0)
            .asInteger();
    };
    const int publicBefore = privilegesOf("PUBLIC");
    ASSERT_GT(publicBefore, 0);

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PUBLIC", "PUBLIC 代表伺服器上的每一個登入帳號"}, {"public", "PUBLIC 代表伺服器上的每一個登入帳號"},
        {"RDB$ADMIN", "以 RDB$ 開頭"},  {"MON$X", "以 MON$ 開頭"},
        {"SEC$X", "以 SEC$ 開頭"},      {"SELECT", "SELECT 是資料庫語言的保留字"},
        {role, role + " 是這個資料庫的角色"},
    };
    for (const auto& [name, reason] : cases) {
        const ToolRun run = dir_->run({"grant", QString::fromStdString(name)}, dir_->adminEnvironment(), "pw\n");
        EXPECT_EQ(run.exitCode, 2) << name << run.out << run.err;
        // rfind at position 0 returns 0 only when the message starts with this prefix, which also
        // requires the reason to come first.
        EXPECT_EQ(run.err.rfind("cust_prod-admin: grant: " + reason, 0), 0u) << name << ": " << run.err;
        // The user is looked up under the name as GrantStatements would store it, so "public" is
        // checked in its stored form.
        EXPECT_FALSE(userExists(GrantStatements::storedName(name))) << name;
    }
    EXPECT_EQ(privilegesOf("PUBLIC"), publicBefore);
    EXPECT_EQ(privilegesOf(role), 0);
}

// A user that exists already keeps what it has; what goes beyond a report's needs is named.
TEST_F(GrantCommandTest, AnExistingUsersPrivilegesBeyondTheReportsAreNamedAndKept)
{
    TSQLConnection& owner = dir_->owner();
    owner.execute("CREATE TABLE PAYROLL (NAME VARCHAR(20))", {});
    {
        // The user is created directly so that the tool finds it already there.
        auto admin = directConnection(dir_->database(), dir_->admin().user, dir_->admin().password, "RDB$ADMIN");
        admin->execute("CREATE USER " + user_ + " PASSWORD 'pw'", {});
    }
    owner.execute("GRANT SELECT, UPDATE ON PAYROLL TO USER " + user_, {});
    // CUSTOMER is a table the report reads, so this right must not be named as extra.
    owner.execute("GRANT SELECT ON CUSTOMER TO USER " + user_, {});
    const ToolRun run = dir_->run({"grant", QString::fromStdString(user_)}, dir_->adminEnvironment());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("已存在"), std::string::npos) << run.out;
    const size_t note = run.out.find("另有報表不需要的權限：");
    ASSERT_NE(note, std::string::npos) << run.out;
    // The text is cut from the note to the end of its line, so only the rights named as extra are
    // searched.
    const std::string named = run.out.substr(note, run.out.find('\n', note) - note);
    EXPECT_NE(named.find("SELECT ON PAYROLL"), std::string::npos) << named;
    EXPECT_NE(named.find("UPDATE ON PAYROLL"), std::string::npos) << named;
    EXPECT_EQ(named.find("CUSTOMER"), std::string::npos) << named;
    // RDB$USER_PRIVILEGES holds one row per privilege, so two PAYROLL rows mean SELECT and UPDATE
    // were both kept.
    EXPECT_EQ(owner.query("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND RDB$RELATION_NAME = 'PAYROLL'",
                          {DbxParam::fromText(user_)})
                  .rows.size(),
              2u);
}

// While grant waits on a server that never answers, another local user reading its command
// line (ps, /proc/PID/cmdline) finds neither password, and it could not dump core.
TEST(GrantCommandProcess, PasswordsStayOffTheCommandLineWhileItWaitsOnTheServer)
{
    // Built directly rather than through the fixture, because this test manages the tool's process
    // itself.
    AdminToolDir dir;
    if (!dir.skipReason().empty())
        GTEST_SKIP() << dir.skipReason();
    ProcessSecrets::CoreDumpsAllowed allowed;
    if (!allowed.skipReason().empty())
        GTEST_SKIP() << allowed.skipReason();
    ProcessSecrets::SilentPort server;
    const std::string database = dir.database();
    // The connection file points at a port that accepts but never answers, so grant stays blocked
    // while its process is inspected.
    dir.env().writeConnection("127.0.0.1/" + std::to_string(server.port()) + database.substr(database.find(':')),
                              "RPT", "unused");
    QProcessEnvironment environment;
    environment.insert("ISC_USER", "SYSDBA");
    environment.insert("ISC_PASSWORD", "admin-s3cret");
    QProcess grant;
    grant.setProcessEnvironment(dir.toolEnvironment(environment));
    grant.start(QString::fromStdString(dir.toolPath()), {"grant", "RPTWAIT"});
    ASSERT_TRUE(grant.waitForStarted());
    // Standard input is left open, so the tool is not told that its input has ended.
    grant.write("report-s3cret\n");
    const bool waiting = server.waitForClient(30000);
    // The command line and core limit are read while grant is still blocked at the server, and
    // whether it is still running is recorded before it is killed.
    const std::string commandLine = ProcessSecrets::commandLine(pid_t(grant.processId()));
    const std::string limit = ProcessSecrets::coreLimit(pid_t(grant.processId()));
    const bool stillRunning = grant.state() == QProcess::Running;
    // The process is killed before any assertion, so a failing ASSERT does not return and leave it
    // hanging.
    grant.kill();
    grant.waitForFinished();
    ASSERT_TRUE(waiting) << "grant never reached the server: " << grant.readAllStandardError().toStdString();
    ASSERT_TRUE(stillRunning);
    // Finding the arguments shows the command line that was read belongs to this process.
    EXPECT_NE(commandLine.find("grant RPTWAIT"), std::string::npos) << commandLine;
    EXPECT_EQ(commandLine.find("s3cret"), std::string::npos) << commandLine;
    // The reported core limit must be "0 0", which means the tool could not dump core.
    EXPECT_EQ(limit, "0 0");
}
