// `cust_prod-admin grant USER --password PW` on the loopback server: the user it makes can do
// what a report run, the customer lookup and its search do, proved by a real run as that user,
// and nothing else; refused administrators and unusable names leave nothing behind.

#include "AdminTestSupport.h"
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

#include <fstream>

namespace {

Fixture smallShop()
{
    Fixture f;
    f.products = {{"P01", TextCodec::utf8ToCp950("鉛筆")}, {"P02", "Pen"}};
    const QDate d(2024, 5, 2);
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
        user_ = uniqueUserName("CPRPT");
    }
    void TearDown() override
    {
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

    const ToolRun grant = dir_->run({"grant", QString::fromStdString(user_), "--password", "rpt'pw"},
                                    dir_->adminEnvironment());
    ASSERT_EQ(grant.exitCode, 0) << grant.out << grant.err;
    EXPECT_NE(grant.out.find("已建立使用者 " + user_), std::string::npos) << grant.out;
    EXPECT_NE(grant.out.find("CREATE TABLE"), std::string::npos) << grant.out;
    // Again: the user is there and keeps its password.
    const ToolRun again = dir_->run({"grant", QString::fromStdString(user_), "--password", "other"},
                                    dir_->adminEnvironment());
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("已存在"), std::string::npos) << again.out;

    // The configuration names the report user: the check passes every line, the report table
    // included (created, marked, indexed, dropped by that user).
    dir_->configureLogin(user_, "rpt'pw");
    const ToolRun check = dir_->run({"check"});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;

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
        EXPECT_FALSE(dir_->tableExists(form.reportRun().values().TMPTABLE));

        // The customer lookup's list and its search, on the run's connection.
        TSQLQuery lookup(&form);
        lookup.setSQLConnection(form.SQLConnection1);
        lookup.sql().setText(form.SQL_CUST->commandText());
        lookup.open();
        EXPECT_EQ(lookup.recordCount(), 2);
        lookup.close();
        lookup.sql().setText(SearchStatement::text(SearchStatement::lines("CUSTOMER", {"CUST_ID", "CUST_NAME"}, "CUST_ID", MatchMode::Prefix, "B")));
        lookup.open();
        EXPECT_EQ(lookup.recordCount(), 1);
        lookup.close();

        lookup.sql().setText("SELECT * FROM PAYROLL");
        try {
            lookup.open();
            ADD_FAILURE() << "the report user read another table";
        } catch (const ESQLError& error) {
            EXPECT_NE(error.message().find("no permission for SELECT access to TABLE PAYROLL"), std::string::npos)
                << error.message();
        }
    }
    Clock::set(std::nullopt);
    EXPECT_EQ(describe(reportRowsOfFile(dir_->env().path("temp.cds"))),
              describe(expectedReport(smallShop(), {QDate(2024, 5, 1), QDate(2024, 5, 31), "", "", std::nullopt})));
}

TEST_F(GrantCommandTest, WrongAdministratorPasswordCreatesNothing)
{
    QProcessEnvironment environment = dir_->adminEnvironment();
    environment.insert("ISC_PASSWORD", "not-the-password");
    const ToolRun run = dir_->run({"grant", QString::fromStdString(user_), "--password", "pw"}, environment);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("[失敗] 管理員登入"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Your user name and password are not defined"), std::string::npos) << run.out;
    EXPECT_FALSE(userExists(user_));
}

TEST_F(GrantCommandTest, UserNameWithAQuoteIsRefusedBeforeAnythingIsDone)
{
    const std::string name = user_ + "'X";
    const ToolRun run = dir_->run({"grant", QString::fromStdString(name), "--password", "pw"}, dir_->adminEnvironment());
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    EXPECT_NE(run.err.find("is not a plain user name"), std::string::npos) << run.err;
    EXPECT_FALSE(userExists(user_));
    EXPECT_FALSE(userExists(name));
}

TEST_F(GrantCommandTest, DatabaseWithoutTheReportsTablesGetsNoUser)
{
    dir_->owner().execute("DROP TABLE SAL_SUB", {});
    const ToolRun run = dir_->run({"grant", QString::fromStdString(user_), "--password", "pw"}, dir_->adminEnvironment());
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("資料庫中沒有 SAL_SUB"), std::string::npos) << run.out;
    EXPECT_FALSE(userExists(user_));
}
