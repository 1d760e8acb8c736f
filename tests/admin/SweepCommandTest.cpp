// `cust_prod-admin sweep [--dry-run]` on the loopback server: the report tables of runs that
// have ended go, a live run's table stays, no other table is touched, and a login that sees only
// its own attachments is refused.

#include "AdminTestSupport.h"

#include "SweepRules.h"

#include <gtest/gtest.h>

namespace {

// A report table made and marked as a run makes it, on the connection `run`.
void makeRunTable(TSQLConnection& run, const std::string& name, bool marked = true)
{
    run.execute("CREATE TABLE " + name + " (CUST_ID VARCHAR(15), QTY DOUBLE PRECISION)", {});
    run.execute("CREATE INDEX " + name + "_K ON " + name + " (CUST_ID)", {});
    if (marked) {
        const long long attachment
            = std::stoll(run.query("SELECT CURRENT_CONNECTION FROM RDB$DATABASE", {}).rows.at(0).at(0).asString());
        run.execute("COMMENT ON TABLE " + name + " IS '" + SweepRules::runMark(attachment) + "'", {});
    }
}

class SweepCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::make_unique<AdminToolDir>();
        if (!dir_->skipReason().empty())
            GTEST_SKIP() << dir_->skipReason();
    }

    std::unique_ptr<TSQLConnection> desk()
    {
        return directConnection(dir_->database(), dir_->server().user, dir_->server().password);
    }

    std::unique_ptr<AdminToolDir> dir_;
};

}

TEST_F(SweepCommandTest, DatabaseWithoutReportTablesHasNothingToDo)
{
    dir_->owner().execute("CREATE TABLE TMP_NOTES (X INTEGER)", {});
    const ToolRun run = dir_->run({"sweep"}, dir_->adminEnvironment());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("無事可做"), std::string::npos) << run.out;
    EXPECT_TRUE(dir_->tableExists("TMP_NOTES"));
}

TEST_F(SweepCommandTest, EndedRunsTablesGoTheLiveRunsTableAndOtherTablesStay)
{
    // A desk in the middle of a run: its attachment stays.
    auto live = desk();
    makeRunTable(*live, "TMP_101500_11");
    // A desk that ended (or crashed) after making its table; a table from before the mark.
    {
        auto ended = desk();
        makeRunTable(*ended, "TMP_093000_12");
    }
    makeRunTable(dir_->owner(), "TMP_080000_13", false);
    // Names of another shape, a view of the right shape, a table with someone else's remark.
    TSQLConnection& owner = dir_->owner();
    for (const char* other : {"TMP_10150_14", "TMP_101500_15A", "XTMP_101500_16", "TMP_101500_17_OLD"})
        owner.execute(std::string("CREATE TABLE ") + other + " (X INTEGER)", {});
    owner.execute("CREATE VIEW TMP_101500_18 AS SELECT CUST_ID FROM CUSTOMER", {});
    const std::vector<std::string> untouched
        = {"TMP_101500_11", "TMP_10150_14", "TMP_101500_15A", "XTMP_101500_16", "TMP_101500_17_OLD", "TMP_101500_18",
           "SAL_MASTER", "CUSTOMER"};

    const ToolRun dry = dir_->run({"sweep", "--dry-run"}, dir_->adminEnvironment());
    EXPECT_EQ(dry.exitCode, 0) << dry.out << dry.err;
    EXPECT_NE(dry.out.find("會刪除 TMP_093000_12"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("會刪除 TMP_080000_13（沒有執行標記）"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("保留 TMP_101500_11"), std::string::npos) << dry.out;
    for (const char* name : {"TMP_093000_12", "TMP_080000_13"})
        EXPECT_TRUE(dir_->tableExists(name)) << name << " dropped by a dry run";

    const ToolRun sweep = dir_->run({"sweep"}, dir_->adminEnvironment());
    EXPECT_EQ(sweep.exitCode, 0) << sweep.out << sweep.err;
    EXPECT_NE(sweep.out.find("已刪除 TMP_093000_12（連線"), std::string::npos) << sweep.out;
    EXPECT_NE(sweep.out.find("已刪除 TMP_080000_13"), std::string::npos) << sweep.out;
    EXPECT_EQ(occurrences(sweep.out, "已刪除 TMP_"), 2) << sweep.out;
    EXPECT_FALSE(dir_->tableExists("TMP_093000_12"));
    EXPECT_FALSE(dir_->tableExists("TMP_080000_13"));
    for (const std::string& name : untouched)
        EXPECT_TRUE(dir_->tableExists(name)) << name;

    // The live run goes on with its table, then ends; the next sweep takes it.
    live->execute("INSERT INTO TMP_101500_11 VALUES ('A001', 1)", {});
    live.reset();
    const ToolRun after = dir_->run({"sweep"}, dir_->adminEnvironment());
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_FALSE(dir_->tableExists("TMP_101500_11")) << after.out;
}

TEST_F(SweepCommandTest, LoginThatSeesOnlyItsOwnAttachmentsIsRefused)
{
    // The report user of the configuration sees only its own attachments: another desk's live run
    // would look ended to it.
    const std::string user = uniqueUserName("CPSWP");
    auto admin = directConnection(dir_->database(), dir_->admin().user, dir_->admin().password, "RDB$ADMIN");
    admin->execute("CREATE USER " + user + " PASSWORD 'pw'", {});
    auto live = desk();
    makeRunTable(*live, "TMP_101500_21");
    {
        auto ended = desk();
        makeRunTable(*ended, "TMP_093000_22");
    }
    dir_->configureLogin(user, "pw");
    const ToolRun run = dir_->run({"sweep"});
    admin->execute("DROP USER " + user, {});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("只看得到自己的連線"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ISC_USER"), std::string::npos) << run.out;
    EXPECT_TRUE(dir_->tableExists("TMP_101500_21"));
    EXPECT_TRUE(dir_->tableExists("TMP_093000_22"));
}
