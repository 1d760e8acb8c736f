// The runs' shared working table (a global temporary table) in the database: many runs leave
// the system tables and the database file as they were; a desk killed in the middle of its
// merge leaves nothing behind; a login that may not use it falls back to a table of its own.

#include "DbTestSupport.h"
#include "Exception.h"
#include "ReportDataModule.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportServerBlocks.h"
#include "ReportStatements.h"
#include "ClientDataSet.h"
#include "DatasetFile.h"
#include "TextCodec.h"
#include "Variant.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

Fixture smallShop()
{
    Fixture f;
    f.products = {{"P01", TextCodec::utf8ToCp950("鉛筆")}, {"P02", std::string("Pen")}};
    const QDate d(2024, 5, 2);
    f.documents = {
        {false, "S1", "A001", TextCodec::utf8ToCp950("甲公司"), d, {{"P01", 5.0, 10}, {"P02", 2.5, 3}}},
        {false, "S2", "B001", std::string("Bee"), d.addDays(3), {{"P02", 2.5, 4}}},
        {true, "R1", "A001", TextCodec::utf8ToCp950("甲公司"), d.addDays(5), {{"P01", 5.0, 2}}},
        {true, "R2", "C001", std::string("Cy"), d.addDays(6), {{"P02", 2.5, 1}}},
    };
    return f;
}

// What every run could leave in the database: the rows of the system tables that describe
// tables, their columns, indices and rights, and the database file's pages.
std::map<std::string, long long> footprint(TSQLConnection& db)
{
    std::map<std::string, long long> counts;
    for (const char* table : {"RDB$RELATIONS", "RDB$RELATION_FIELDS", "RDB$FIELDS", "RDB$INDICES", "RDB$INDEX_SEGMENTS",
                              "RDB$SECURITY_CLASSES", "RDB$USER_PRIVILEGES", "RDB$FORMATS"})
        counts[table] = db.query(std::string("SELECT COUNT(*) FROM ") + table, {}).rows.at(0).at(0).asInteger();
    counts["pages"] = db.query("SELECT MON$PAGES FROM MON$DATABASE", {}).rows.at(0).at(0).asInteger();
    counts["TMP_ tables"] = db.query("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TMP_'", {})
                                .rows.at(0)
                                .at(0)
                                .asInteger();
    return counts;
}

std::string describe(const std::map<std::string, long long>& counts)
{
    std::string text;
    for (const auto& [name, count] : counts)
        text += name + "=" + std::to_string(count) + " ";
    return text;
}

class SharedReportTableTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::Server && !findTestServer())
            GTEST_SKIP() << "no loopback server: run scripts/firebird-server.sh start";
        env_ = std::make_unique<DbTestEnvironment>();
        database_ = env_->createDatabase(GetParam(), "shared.fdb");
        db_ = env_->connect(database_, GetParam());
        createPosTables(*db_);
        insertFixture(*db_, smallShop());
    }

    // One run as the engine's front ends make it, on `db`: its result's rows.
    std::vector<ReportRow> run(TSQLConnection& db, bool& shared)
    {
        ReportDataModule module(db);
        ReportEngine engine(module.objects());
        engine.readCriteria({"2024/05/01", "2024/05/31", "", "", ""});
        engine.buildTable();
        shared = engine.sharedTable();
        std::vector<ReportRow> rows;
        if (engine.anythingToReport()) {
            const std::string file = env_->path("result.cds");
            DatasetFile::StreamWriter result(file);
            engine.fetchResult([&result](const std::vector<FieldDesc>& fields) { result.begin(fields); },
                               [&result](DataRow& row) { result.add(row); });
            result.finish();
            rows = reportRowsOfFile(file);
        }
        engine.dropTable();
        return rows;
    }

    std::unique_ptr<DbTestEnvironment> env_;
    std::string database_;
    std::unique_ptr<TSQLConnection> db_;
};

}

// The first run makes the shared table (the test's login owns the database); the next thousand,
// on a new attachment every hundred as desks come and go, add nothing to the system tables
// and no page to the file, and each gives the report.
TEST_P(SharedReportTableTest, AThousandRunsLeaveTheSystemTablesAndTheFileAsTheyWere)
{
    const std::vector<ReportRow> expected
        = expectedReport(smallShop(), {QDate(2024, 5, 1), QDate(2024, 5, 31), "", "", std::nullopt});
    bool shared = false;
    ASSERT_EQ(run(*db_, shared), expected) << "first run";
    ASSERT_TRUE(shared) << "the owner's first run makes the shared table";
    const std::map<std::string, long long> before = footprint(*db_);

    int wrong = 0;
    for (int desk = 0; desk < 10; ++desk) {
        auto attachment = env_->connect(database_, GetParam());
        for (int i = 0; i < 100; ++i) {
            const std::vector<ReportRow> rows = run(*attachment, shared);
            wrong += rows != expected || !shared;
        }
    }
    EXPECT_EQ(wrong, 0) << "runs with a wrong report or without the shared table";
    db_ = env_->connect(database_, GetParam());
    EXPECT_EQ(describe(footprint(*db_)), describe(before));
    EXPECT_TRUE(db_->query(ReportSql::commandText(ReportSql::finalCheck({ReportSql::SharedTableName})), {}).rows.empty());
}

// A login that may neither use nor make the shared table (a report user granted before it
// existed: SELECT and CREATE TABLE) runs in a marked table of its own, and drops it.
TEST_P(SharedReportTableTest, ALoginWithoutTheSharedTableRunsInATableOfItsOwn)
{
    // Something of the shared table's name that is no temporary table: it cannot be made.
    db_->execute("CREATE TABLE CUST_PROD_REPORT (X INTEGER)", {});
    const std::map<std::string, long long> before = footprint(*db_);
    ReportDataModule module(*db_);
    ReportEngine engine(module.objects());
    engine.readCriteria({"2024/05/01", "2024/05/31", "", "", ""});
    engine.buildTable();
    EXPECT_FALSE(engine.sharedTable());
    const std::string table = engine.values().TMPTABLE;
    EXPECT_EQ(table.rfind("TMP_", 0), 0u) << table;
    EXPECT_EQ(db_->query("SELECT RDB$DESCRIPTION FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + table + "'", {})
                  .rows.at(0)
                  .at(0)
                  .asString()
                  .rfind(ReportSql::TableMark, 0),
              0u);
    EXPECT_TRUE(engine.anythingToReport());
    engine.dropTable();
    EXPECT_EQ(footprint(*db_).at("TMP_ tables"), before.at("TMP_ tables"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SharedReportTableTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// A desk (a process of its own, through a slow link) killed while the server does its return
// merge: once the server has seen the attachment go, the database is as it was before the
// desk started, with no table and no row of the desk's left.
TEST(SharedReportTableKill, ADeskKilledDuringItsMergeLeavesNothing)
{
    const auto server = findTestServer();
    if (!server)
        GTEST_SKIP() << "no loopback server: run scripts/firebird-server.sh start";
    DbTestEnvironment env;
    const std::string database = env.createDatabase(Engine::Server, "killed.fdb");
    auto db = env.connect(database, Engine::Server);
    createPosTables(*db);
    insertFixture(*db, smallShop());
    // The shared table as the administrator's grant makes it.
    db->execute(ReportSql::commandText(ReportSql::makeSharedTable()), {});
    const std::map<std::string, long long> before = footprint(*db);

    const std::string desk = env.path("desk");
    std::filesystem::create_directories(desk + "/out");
    std::filesystem::copy_file(env.path("dbxconnections.ini"), desk + "/dbxconnections.ini");
    std::filesystem::copy_file(env.path("dbxdrivers.ini"), desk + "/dbxdrivers.ini");
    std::filesystem::copy_file(REPORT_TEST_PREVIEW, desk + "/libRptPreview.so");
    const std::string phaseFile = desk + "/phase";
    const std::string serverAddress = server->host + ":3050";
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    client.start(REPORT_LOAD_CLIENT,
                 {"--exedir", QString::fromStdString(desk), "--out", QString::fromStdString(desk + "/out"), "--runs", "1",
                  "--from", "2024/05/01", "--to", "2024/05/31", "--relay-to", QString::fromStdString(serverAddress),
                  "--hold-us", "300000", "--phase-file", QString::fromStdString(phaseFile)});
    ASSERT_TRUE(client.waitForStarted(10000));
    bool inMerge = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!inMerge && client.state() == QProcess::Running && std::chrono::steady_clock::now() < until) {
        std::ifstream in(phaseFile);
        std::string phase;
        std::getline(in, phase);
        inMerge = phase == "merge";
        if (!inMerge)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid_t(client.processId()), SIGKILL);
    client.waitForFinished(10000);
    ASSERT_TRUE(inMerge) << "the desk never reached its merge";

    // The server sees the attachment go when its connection closes.
    long long attachments = 0;
    for (int i = 0; i < 200; ++i) {
        attachments = db->query("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                "AND MON$SYSTEM_FLAG = 0",
                                {})
                          .rows.at(0)
                          .at(0)
                          .asInteger();
        if (attachments == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(attachments, 0);
    EXPECT_EQ(describe(footprint(*db)), describe(before));
}
