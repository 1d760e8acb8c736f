// The report run when the server goes away: a relay that drops the connection at a chosen
// phase of the run, and a private server stopped and started again between runs and during one.

#include "ReportRunFixture.h"

#include "PrivateFirebirdServer.h"
#include "ReportRunObserver.h"
#include "ReportServerBlocks.h"
#include "TbsSkinButton.h"
#include "TbsSkinGauge.h"
#include "TcpRelay.h"

namespace {

// The server goes away in the middle of a run: the program's connection goes through a relay
// that drops every connection when the run reaches a chosen phase. The test's own connection
// goes to the server directly and sees what the run left behind.
class ReportRunServerLossTest : public ReportRunTest {
protected:
    void SetUp() override
    {
        ReportRunTest::SetUp();
        if (IsSkipped())
            return;
        relay_ = std::make_unique<TcpRelay>(findTestServer()->host, 3050);
        // "host:path" becomes "host/port:path".
        const size_t colon = database_.find(':');
        const std::string relayed = database_.substr(0, colon) + "/" + std::to_string(relay_->port()) + database_.substr(colon);
        const auto server = findTestServer();
        env_->writeConnection(relayed, server->user, server->password);
    }

    void TearDown() override
    {
        form_.reset();
        run_.reset();
        relay_.reset();
        ReportRunTest::TearDown();
    }

    // Drops every connection of the relay when the run reaches `phase`, or, with `packets`,
    // once that many more client packets have gone through (inside the phase's statements).
    class CutAt : public ReportRunObserver {
    public:
        CutAt(TcpRelay& relay, ReportPhase phase, int packets) : relay_(relay), phase_(phase), packets_(packets) {}
        void phaseStarted(ReportPhase phase) override
        {
            last = phase;
            if (phase != phase_ || armed)
                return;
            armed = true;
            if (packets_ == 0)
                relay_.cutAll();
            else
                relay_.cutAfterClientPackets(packets_);
        }
        bool armed = false;
        ReportPhase last = ReportPhase::Prepare;  // where the run was when it ended

    private:
        TcpRelay& relay_;
        ReportPhase phase_;
        int packets_;
    };

    // A window whose OK runs a report run that this test observes, through the button's own
    // click and error report.
    Tfrmcust_prod& observedForm(ReportRunObserver& observer)
    {
        newForm();
        run_ = std::make_unique<ReportRun>(*form_);
        run_->setObserver(&observer);
        form_->bsSkinButton1->OnClick = [this](QObject*) { run_->run(); };
        return *form_;
    }

    std::string tableName() const override { return run_->values().TMPTABLE; }

    std::unique_ptr<TcpRelay> relay_;
    std::unique_ptr<ReportRun> run_;
};

TEST_P(ReportRunServerLossTest, ServerGoneDuringTheRunGivesAMessageAndLeavesOnlyWhatAFailedRunLeaves)
{
    insertFixture(*db_, shopFixture());
    struct Case {
        const char* what;
        ReportPhase cutAt;
        int afterPackets;
        const char* plugin;
        int gauge;
        bool handoffFiles;   // written before the server went away
        bool previewCalled;
        const char* alsoShown;  // an earlier error of the run that must not be lost
        bool inTheMerge;        // the run ended in the merge, which left the table as filled
    };
    const Case cases[] = {
        {"before the return merge", ReportPhase::MergeReturns, 0, REPORT_TEST_PREVIEW, 3, false, false, nullptr, true},
        // Inside the merge's one request: with its transaction started, the request sent, its
        // answer being read.
        {"in the merge, 1 packet on", ReportPhase::MergeReturns, 1, REPORT_TEST_PREVIEW, 3, false, false, nullptr, true},
        {"in the merge, 2 packets on", ReportPhase::MergeReturns, 2, REPORT_TEST_PREVIEW, 3, false, false, nullptr, true},
        {"in the merge, 3 packets on", ReportPhase::MergeReturns, 3, REPORT_TEST_PREVIEW, 3, false, false, nullptr, true},
        {"before the result fetch", ReportPhase::ResultFetch, 0, REPORT_TEST_PREVIEW, 9, false, false, nullptr, false},
        // Inside the fetch that streams into "temp.cds": the prepare, the execute, the fetches.
        {"in the result fetch, 1 packet on", ReportPhase::ResultFetch, 1, REPORT_TEST_PREVIEW, 9, false, false, nullptr, false},
        {"in the result fetch, 2 packets on", ReportPhase::ResultFetch, 2, REPORT_TEST_PREVIEW, 9, false, false, nullptr, false},
        {"in the result fetch, 3 packets on", ReportPhase::ResultFetch, 3, REPORT_TEST_PREVIEW, 9, false, false, nullptr, false},
        {"during the preview: the clean-up fails", ReportPhase::CleanUp, 0, REPORT_TEST_PREVIEW, 5, true, true, nullptr,
         false},
        {"preview missing, then the clean-up fails", ReportPhase::Preview, 0, nullptr, 5, true, false,
         "Unable to Load DLL.\n", false},
    };
    // What a cut leaves of a run's own table, seen from another attachment: only a table of
    // the run's own can be (a desk killed with the shared table: SharedReportTableTest).
    keepRunsInTablesOfTheirOwn(*db_);
    // The table as the sales fill leaves it, for the runs that end in the merge.
    ReportValues filled;
    filled.TMPTABLE = "FILLED_ONLY";
    filled.DATEFROM = "2024/01/01";
    filled.DATETO = "2024/12/31";
    for (const StatementLines& statement : {ReportSql::createTable(filled), ReportSql::fillSales(filled)})
        db_->execute(ReportSql::commandText(statement), {});
    const std::vector<StoredRow> asFilled = storedRows(*db_, filled.TMPTABLE);
    ASSERT_FALSE(asFilled.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        usePlugin(c.plugin);
        std::filesystem::remove(env_->path("showform.log"));
        std::filesystem::remove(env_->path("rpttemp.ini"));
        env_->writeFile("temp.cds", "old");
        env_->writeFile("temp2.cds", "old");
        CutAt cut(*relay_, c.cutAt, c.afterPackets);
        observedForm(cut);
        const int tablesBefore = reportTablesLeft();
        const int cutBefore = relay_->connectionsCut();
        runReport("", "", "2024/01/01", "2024/12/31");

        ASSERT_TRUE(cut.armed);
        ASSERT_GT(relay_->connectionsCut(), cutBefore) << "the run ended before the server went away";
        ASSERT_EQ(shownMessages_.size(), 1u);
        const std::string message = lastMessage();
        EXPECT_NE(message.find("connection"), std::string::npos) << "says what went wrong: " << message;
        if (c.alsoShown) {
            // Right below the clerk's line.
            EXPECT_EQ(message.find(std::string("\n") + c.alsoShown), message.find('\n'))
                << "the preview's error comes first: " << message;
        }
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(form_->bsSkinGauge1->Value(), c.gauge);
        EXPECT_TRUE(tableExists(tableName())) << "a run that cannot reach the server cannot drop its table";
        EXPECT_EQ(reportTablesLeft(), tablesBefore + 1);
        EXPECT_EQ(fileExists(env_->path("temp.cds")), c.handoffFiles);
        EXPECT_EQ(fileExists(env_->path("temp2.cds")), c.handoffFiles);
        EXPECT_EQ(fileExists(env_->path("rpttemp.ini")), c.handoffFiles);
        for (const auto& entry : std::filesystem::directory_iterator(env_->dir()))
            EXPECT_NE(entry.path().filename().string().rfind(".temp.cds.", 0), 0u)
                << "a result file left half-written: " << entry.path();
        EXPECT_EQ(previewCalls().size(), c.previewCalled ? 1u : 0u);
        if (c.inTheMerge) {
            EXPECT_EQ(cut.last, ReportPhase::MergeReturns);
            EXPECT_EQ(differences(storedRows(*db_, tableName()), asFilled), "") << "nothing half-merged";
        }

        // OK again, with the server reachable again: the connection is opened again before
        // the run, and the run succeeds; what the failed run left stays.
        const std::string leftBehind = tableName();
        const int connectionsBefore = relay_->connectionsAccepted();
        usePlugin(REPORT_TEST_PREVIEW);
        cut.armed = true;  // no second cut
        runReport("", "", "2024/01/01", "2024/12/31");
        EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
        EXPECT_FALSE(form_->isVisible());
        EXPECT_EQ(relay_->connectionsAccepted(), connectionsBefore + 1) << "one new connection";
        EXPECT_FALSE(runLeftSomething());
        EXPECT_TRUE(tableExists(leftBehind));
        EXPECT_EQ(reportTablesLeft(), tablesBefore + 1);
    }
}

// A run's round trips, from OK to its end without the result's fetch (the only part that grows
// with the report), are as many for a shop of a few return rows and customers as for one with
// hundreds of each and a minimum that removes a hundred customers, and at most 40: the merge
// and the minimum are one request each, and the final check sends no customers.
TEST_P(ReportRunServerLossTest, RoundTripsOfARunDoNotGrowWithTheReturnsOrTheCustomers)
{
    struct RoundTrips : ReportRunObserver {
        explicit RoundTrips(const TcpRelay& relay) : relay(relay), atOk(relay.clientPackets()) {}
        void phaseStarted(ReportPhase phase) override
        {
            if (phase == ReportPhase::ResultFetch)
                fetchBegan = relay.clientPackets();
            else if (fetchBegan >= 0 && fetchEnded < 0)
                fetchEnded = relay.clientPackets();
        }
        long long withoutTheFetch() const { return relay.clientPackets() - atOk - (fetchEnded - fetchBegan); }
        const TcpRelay& relay;
        long long atOk;
        long long fetchBegan = -1, fetchEnded = -1;
    };
    auto roundTripsOfARun = [&] {
        newForm();
        RoundTrips counted(*relay_);
        run_ = std::make_unique<ReportRun>(*form_);
        run_->setObserver(&counted);
        form_->bsSkinButton1->OnClick = [this](QObject*) { run_->run(); };
        runReport("", "", "2024/01/01", "2024/12/31", "1");
        EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
        EXPECT_GE(counted.fetchEnded, counted.fetchBegan);
        return counted.withoutTheFetch();
    };

    insertFixture(*db_, shopFixture());
    // The shared table as grant makes it: the first run does not make it, both runs alike.
    db_->execute(ReportSql::commandText(ReportSql::makeSharedTable()), {});
    const long long small = roundTripsOfARun();

    // 300 more customers, each with a sale, a return of part of it and a return of something
    // not sold; every third one's returns put it under the minimum.
    Fixture more;
    more.products = {{"Q1", "Q1"}, {"Q2", "Q2"}};
    for (int i = 0; i < 300; ++i) {
        const std::string customer = "K" + std::to_string(1000 + i);
        const QDate day = QDate(2024, 1, 1).addDays(i);
        more.documents.push_back(sale("KS" + std::to_string(i), customer, "n", day, {{"Q1", 5.0, 2}}));
        more.documents.push_back(giveBack("KR" + std::to_string(i), customer, "n", day,
                                          {{"Q1", 5.0, 1}, {"Q2", i % 3 == 0 ? 10.0 : 1.0, 2}}));
    }
    insertFixture(*db_, more);
    const long long large = roundTripsOfARun();

    // Counted as the client's packets, which the client library sometimes sends two at once
    // (a statement's release rides on the next request): a little spread, where a merge row
    // by row took thousands.
    EXPECT_LE(std::abs(large - small), 3) << small << " and " << large;
    EXPECT_LE(std::max(small, large), 40);
}

INSTANTIATE_TEST_SUITE_P(Server, ReportRunServerLossTest, ::testing::Values(Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// A real stop and start of the server, between two runs and during one. The server is the
// test's own: the shared one keeps running for the other tests.
class ReportRunServerRestartTest : public ReportRunTest {
protected:
    void SetUp() override
    {
        ReportRunTest::SetUp();
        if (IsSkipped())
            return;
        server_ = std::make_unique<PrivateFirebirdServer>();
        if (!server_->unavailable().empty())
            GTEST_SKIP() << "no server of the test's own: " << server_->unavailable();
        db_.reset();
        database_ = server_->databaseAddress("restart.fdb");
        createDatabaseFile(database_, server_->user(), server_->password());
        db_ = env_->connect(database_, Engine::Server);
        createPosTables(*db_);
        insertFixture(*db_, shopFixture());
    }

    void TearDown() override
    {
        form_.reset();
        db_.reset();
        server_.reset();
        ReportRunTest::TearDown();
    }

    void restartServer()
    {
        ASSERT_TRUE(server_->stop());
        ASSERT_TRUE(server_->start());
        // The test's own connection went with the server too.
        db_ = env_->connect(database_, Engine::Server);
    }

    std::unique_ptr<PrivateFirebirdServer> server_;
};

TEST_P(ReportRunServerRestartTest, OkWorksAgainOnceTheServerIsBack)
{
    const QString year[] = {"2024/01/01", "2024/12/31"};
    runReport("", "", "2025/06/01", "2025/06/30");  // nothing found: the window stays
    ASSERT_EQ(shownMessages_, std::vector<QString>{noDataMessage});
    const std::string ofFirstRun = tableName();
    EXPECT_FALSE(runLeftSomething()) << "nothing found: the run dropped its table";

    // The server restarts between two runs: the next OK connects again and the run succeeds.
    restartServer();
    runReport("", "", year[0], year[1]);
    EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(runLeftSomething());
    expectWholeYearOfTheShop();
}

TEST_P(ReportRunServerRestartTest, ServerDownAtOkOrDuringTheRun)
{
    // What a stopped server leaves of a run's own table.
    keepRunsInTablesOfTheirOwn(*db_);
    runReport("", "", "2025/06/01", "2025/06/30");
    ASSERT_EQ(shownMessages_, std::vector<QString>{noDataMessage});
    ASSERT_EQ(form_->bsSkinGauge1->Value(), 3);

    // Stopped during the run: the statement in flight fails with the client library's message;
    // the table made before stays.
    class StopAt : public ReportRunObserver {
    public:
        explicit StopAt(PrivateFirebirdServer& server) : server_(server) {}
        void phaseStarted(ReportPhase phase) override
        {
            if (phase == ReportPhase::MergeReturns && armed) {
                armed = false;
                stopped = server_.stop();
            }
        }
        bool armed = true;
        bool stopped = false;

    private:
        PrivateFirebirdServer& server_;
    } stopAt(*server_);
    ReportRun run(*form_);
    run.setObserver(&stopAt);
    form_->bsSkinButton1->OnClick = [&run](QObject*) { run.run(); };
    runReport("", "", "2024/01/01", "2024/12/31");
    ASSERT_TRUE(stopAt.stopped);
    ASSERT_EQ(shownMessages_.size(), 1u);
    EXPECT_NE(lastMessage().find("connection"), std::string::npos) << lastMessage();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->bsSkinGauge1->Value(), 3);
    const std::string leftByStoppedRun = run.values().TMPTABLE;

    // Still down at the next OK: the server's message, the window as it was.
    runReport("", "", "2024/01/01", "2024/12/31");
    ASSERT_EQ(shownMessages_.size(), 1u);
    EXPECT_NE(lastMessage().find("Unable to complete network request"), std::string::npos) << lastMessage();
    EXPECT_TRUE(form_->isVisible());

    // Back: OK works again.
    ASSERT_TRUE(server_->start());
    db_ = env_->connect(database_, Engine::Server);
    EXPECT_TRUE(tableExists(leftByStoppedRun)) << "made and committed before the server stopped";
    runReport("", "", "2024/01/01", "2024/12/31");
    EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(runLeftSomething());
    expectWholeYearOfTheShop();
}

INSTANTIATE_TEST_SUITE_P(Server, ReportRunServerRestartTest, ::testing::Values(Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

}
