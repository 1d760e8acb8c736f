// `cust_prod-admin sweep [--dry-run]` on the loopback server: the report tables of runs that
// have ended go, a live run's table stays (also a real run held in the middle by a lock while
// the sweep runs), no other table is touched, and a login that sees only its own attachments
// is refused.

#include "AdminTestSupport.h"
#include "SweepCommand.h"
#include "ReportFixture.h"

#include "Clock.h"
#include "MessageBox.h"
#include "ReportRun.h"
#include "ReportServerBlocks.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TextCodec.h"
#include "Tfrmcust_prod.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// A report table made by the run's own request (named, created and marked with the attachment
// of `run`), with its index; its name.
std::string makeRunTable(TSQLConnection& run, const std::string& timeOfDay)
{
    ReportValues values;
    values.TMPTABLE = run.query(ReportSql::commandText(ReportSql::createMarkedTable("TMP_" + timeOfDay + "_")), {})
                          .rows.at(0)
                          .at(0)
                          .asString();
    run.execute(ReportSql::commandText(ReportSql::createIndex(values)), {});
    return values.TMPTABLE;
}

// A table of a report table's name without a mark (as from before runs marked their tables).
void makeUnmarkedTable(TSQLConnection& connection, const std::string& name)
{
    ReportValues values;
    values.TMPTABLE = name;
    connection.execute(ReportSql::commandText(ReportSql::createTable(values)), {});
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
    const std::string liveTable = makeRunTable(*live, "101500");
    // A desk that ended (or crashed) after making its table; a table from before the mark.
    std::string endedTable;
    {
        auto ended = desk();
        endedTable = makeRunTable(*ended, "093000");
    }
    TSQLConnection& owner = dir_->owner();
    makeUnmarkedTable(owner, "TMP_080000_13");
    // Names of another shape, a view of the right shape.
    for (const char* other : {"TMP_10150_14", "TMP_101500_15A", "XTMP_101500_16", "TMP_101500_17_OLD"})
        owner.execute(std::string("CREATE TABLE ") + other + " (X INTEGER)", {});
    owner.execute("CREATE VIEW TMP_101500_18 AS SELECT CUST_ID FROM CUSTOMER", {});
    const std::vector<std::string> untouched = {liveTable,          "TMP_10150_14",  "TMP_101500_15A", "XTMP_101500_16",
                                                "TMP_101500_17_OLD", "TMP_101500_18", "SAL_MASTER",     "CUSTOMER"};

    const ToolRun dry = dir_->run({"sweep", "--dry-run"}, dir_->adminEnvironment());
    EXPECT_EQ(dry.exitCode, 0) << dry.out << dry.err;
    EXPECT_NE(dry.out.find("會刪除 " + endedTable + "（連線"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("保留 TMP_080000_13（沒有執行標記"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("保留 " + liveTable), std::string::npos) << dry.out;
    EXPECT_TRUE(dir_->tableExists(endedTable)) << "dropped by a dry run";

    // An unmarked table may be a run of the release before the mark, still going: listed, kept.
    const ToolRun sweep = dir_->run({"sweep"}, dir_->adminEnvironment());
    EXPECT_EQ(sweep.exitCode, 0) << sweep.out << sweep.err;
    EXPECT_NE(sweep.out.find("已刪除 " + endedTable + "（連線"), std::string::npos) << sweep.out;
    EXPECT_NE(sweep.out.find("保留 TMP_080000_13（沒有執行標記"), std::string::npos) << sweep.out;
    EXPECT_NE(sweep.out.find("--include-unmarked"), std::string::npos) << sweep.out;
    EXPECT_EQ(occurrences(sweep.out, "已刪除 TMP_"), 1) << sweep.out;
    EXPECT_FALSE(dir_->tableExists(endedTable));
    EXPECT_TRUE(dir_->tableExists("TMP_080000_13"));
    for (const std::string& name : untouched)
        EXPECT_TRUE(dir_->tableExists(name)) << name;

    // Told that no desk runs the old release any more, the sweep takes it too.
    const ToolRun unmarked = dir_->run({"sweep", "--include-unmarked"}, dir_->adminEnvironment());
    EXPECT_EQ(unmarked.exitCode, 0) << unmarked.out << unmarked.err;
    EXPECT_NE(unmarked.out.find("已刪除 TMP_080000_13（沒有執行標記）"), std::string::npos) << unmarked.out;
    EXPECT_EQ(occurrences(unmarked.out, "已刪除 TMP_"), 1) << unmarked.out;
    EXPECT_FALSE(dir_->tableExists("TMP_080000_13"));
    for (const std::string& name : untouched)
        EXPECT_TRUE(dir_->tableExists(name)) << name;

    // The live run goes on with its table, then ends; the next sweep takes it.
    live->execute("INSERT INTO " + liveTable + " (CUST_ID, QTY) VALUES ('A001', 1)", {});
    live.reset();
    const ToolRun after = dir_->run({"sweep"}, dir_->adminEnvironment());
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_FALSE(dir_->tableExists(liveTable)) << after.out;
}

// A real run of the main window, held in the middle: when it reaches the return merge, a second
// attachment takes a lock on every row of its table, so that the run's update waits inside its
// statement; the sweep runs meanwhile, and the lock is let go once it has ended.
TEST_F(SweepCommandTest, SweepDuringARunHeldByALockKeepsTheRunsTable)
{
    Fixture shop;
    shop.products = {{"P01", TextCodec::utf8ToCp950("鉛筆")}};
    const QDate day(2024, 5, 2);
    shop.documents = {{false, "S1", "A001", "A", day, {{"P01", 5.0, 10}}},
                      {true, "R1", "A001", "A", day.addDays(1), {{"P01", 5.0, 2}}}};
    insertFixture(dir_->owner(), shop);
    // Runs in tables of their own: something else has the shared table's name, so it cannot
    // be made (a database whose report user may not use it).
    dir_->owner().execute("CREATE TABLE CUST_PROD_REPORT (X INTEGER)", {});
    std::string endedTable;
    {
        auto ended = desk();
        endedTable = makeRunTable(*ended, "093000");
    }

    std::vector<QString> messages;
    MessageBox::ScopedHandler answer([&](const MessageBox::Request& request) {
        messages.push_back(request.text);
        return QMessageBox::Ok;
    });
    Clock::set(QDateTime(QDate(2025, 1, 10), QTime(14, 30, 0)));
    auto holder = desk();
    const std::string sweepOut = dir_->env().path("sweep.out");
    std::thread sweep;
    bool held = false;
    std::string tableDuringSweep;
    struct HoldAtMerge : ReportRunObserver {
        std::function<void()> hold;
        void phaseStarted(ReportPhase phase) override
        {
            if (phase == ReportPhase::MergeReturns && hold)
                std::exchange(hold, nullptr)();
        }
    } observer;
    {
        Tfrmcust_prod form;
        form.show();
        ReportRun run(form);
        observer.hold = [&] {
            std::string error;
            IDbxConnection& db = holder->driverConnection();
            tableDuringSweep = run.values().TMPTABLE;
            held = db.beginBulk(error) && db.execute("UPDATE " + tableDuringSweep + " SET QTY = QTY", {}, nullptr, error);
            ASSERT_TRUE(held) << error;
            // The sweep as another process, as the administrator runs it; the lock goes when it
            // has ended, and the run's update goes on.
            const std::string command = "env -i PATH=/usr/bin:/bin HOME=" + dir_->homeDir() + " XDG_CONFIG_HOME="
                + dir_->homeDir() + "/.config ISC_USER=" + dir_->admin().user + " ISC_PASSWORD="
                + dir_->admin().password + " " + dir_->env().path("cust_prod-admin") + " sweep >" + sweepOut
                + " 2>&1";
            sweep = std::thread([command, &db] {
                std::system(command.c_str());
                std::string ignored;
                db.endBulk(false, ignored);
            });
        };
        run.setObserver(&observer);
        form.bsSkinDateEdit1->setText("2024/05/01");
        form.bsSkinDateEdit2->setText("2024/05/31");
        run.run();
        if (sweep.joinable())
            sweep.join();
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        EXPECT_FALSE(dir_->tableExists(run.values().TMPTABLE)) << "the run drops its own table at its end";
    }
    Clock::set(std::nullopt);
    ASSERT_TRUE(held);

    std::stringstream out;
    out << std::ifstream(sweepOut).rdbuf();
    EXPECT_NE(out.str().find("保留 " + tableDuringSweep + "（執行中的報表"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("已刪除 " + endedTable), std::string::npos) << out.str();
    EXPECT_EQ(occurrences(out.str(), "已刪除 TMP_"), 1) << out.str();
    EXPECT_FALSE(dir_->tableExists(endedTable));
    // The run went on after the sweep: its report has the merged return.
    EXPECT_EQ(describe(reportRowsOfFile(dir_->env().path("temp.cds"))),
              describe(expectedReport(shop, {QDate(2024, 5, 1), QDate(2024, 5, 31), "", "", std::nullopt})));
}

TEST_F(SweepCommandTest, LoginThatSeesOnlyItsOwnAttachmentsIsRefused)
{
    // The report user of the configuration sees only its own attachments: another desk's live run
    // would look ended to it.
    const std::string user = uniqueUserName("CPSWP");
    auto admin = directConnection(dir_->database(), dir_->admin().user, dir_->admin().password, "RDB$ADMIN");
    admin->execute("CREATE USER " + user + " PASSWORD 'pw'", {});
    auto live = desk();
    const std::string liveTable = makeRunTable(*live, "101500");
    std::string endedTable;
    {
        auto ended = desk();
        endedTable = makeRunTable(*ended, "093000");
    }
    dir_->configureLogin(user, "pw");
    const ToolRun run = dir_->run({"sweep"});
    admin->execute("DROP USER " + user, {});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("只看得到自己的連線"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ISC_USER"), std::string::npos) << run.out;
    EXPECT_TRUE(dir_->tableExists(liveTable));
    EXPECT_TRUE(dir_->tableExists(endedTable));
}

// The same rules on the embedded engine, where the desks' attachments are this process's own
// and the sweep runs in it as the database's owner.
TEST(SweepCommandEmbedded, EndedRunsTablesGoTheLiveAndUnmarkedOnesStay)
{
    DbTestEnvironment env;
    const std::string database = env.createDatabase(Engine::Embedded, "sweep.fdb");
    auto owner = env.connect(database, Engine::Embedded);
    createPosTables(*owner);
    auto live = env.connect(database, Engine::Embedded);
    const std::string liveTable = makeRunTable(*live, "101500");
    std::string endedTable;
    {
        auto ended = env.connect(database, Engine::Embedded);
        endedTable = makeRunTable(*ended, "093000");
    }
    makeUnmarkedTable(*owner, "TMP_080000_13");
    owner->execute("CREATE TABLE TMP_10150_14 (X INTEGER)", {});
    auto exists = [&](const std::string& name) {
        return owner->query("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {DbxParam::fromText(name)})
                   .rows.size()
            == 1;
    };
    auto sweep = [](bool includeUnmarked) {
        AdminCommandLine::Arguments arguments;
        arguments.command = AdminCommandLine::Command::Sweep;
        arguments.includeUnmarked = includeUnmarked;
        ::testing::internal::CaptureStdout();
        const int status = runSweep(arguments);
        return std::make_pair(status, ::testing::internal::GetCapturedStdout());
    };

    const auto [status, out] = sweep(false);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("已刪除 " + endedTable + "（連線"), std::string::npos) << out;
    EXPECT_NE(out.find("保留 " + liveTable + "（執行中的報表"), std::string::npos) << out;
    EXPECT_NE(out.find("保留 TMP_080000_13（沒有執行標記"), std::string::npos) << out;
    EXPECT_FALSE(exists(endedTable));
    for (const std::string& name : {liveTable, std::string("TMP_080000_13"), std::string("TMP_10150_14")})
        EXPECT_TRUE(exists(name)) << name;

    live.reset();
    const auto [again, afterOut] = sweep(true);
    EXPECT_EQ(again, 0) << afterOut;
    EXPECT_FALSE(exists(liveTable)) << afterOut;
    EXPECT_FALSE(exists("TMP_080000_13")) << afterOut;
    EXPECT_TRUE(exists("TMP_10150_14"));
}
