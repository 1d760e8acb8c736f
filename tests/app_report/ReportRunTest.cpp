// The report run in process, on each engine: the report against the fixture's totals, the
// files it hands to the preview, its table from start to clean-up, and the failures of its
// parts (preview, parameter file, work directory) and of the clerk's input.

#include "ReportRunFixture.h"

#include "DatasetFile.h"
#include "Exception.h"
#include "ExeDir.h"
#include "Field.h"
#include "IniFile.h"
#include "ReportRunObserver.h"
#include "ReportServerBlocks.h"
#include "SQLQuery.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinGauge.h"
#include "TbsSkinScrollBar.h" // before the memo, which holds a pointer to one
#include "TbsSkinMemo.h"
#include "TDBMemo.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Loads the shop once, then runs every case through the real window and compares the saved
// temp.cds with expectedReport. expectedReport computes the totals from the same fixture rows
// under criteria equal to what the clerk typed, so no report SQL is used for the expected values.
TEST_P(ReportRunTest, ReportMatchesTheTotalsOfTheFixtureRows)
{
    const Fixture fixture = shopFixture();
    insertFixture(*db_, fixture);
    // Each case holds what is typed into the window (the QStrings) beside the criteria the
    // expected report uses. For example, CUST1 "A002" with CUST2 empty maps to the range
    // A002..A002. CUST1 empty means every customer, even when CUST2 is filled.
    struct Case {
        const char* what;
        QString cust1, cust2, from, to, minText;
        std::string custFrom, custTo;
        // No value means no minimum. The typed text "   " maps to no value, "0" to 0.0 and "1000"
        // to 1000.0.
        std::optional<double> minAmount;
    };
    const QString y0 = "2024/01/01", y1 = "2024/12/31";
    const Case cases[] = {
        {"every customer", "", "", y0, y1, "", "", "", {}},
        {"CUST1 empty, CUST2 filled: every customer", "", "A001", y0, y1, "", "", "", {}},
        {"CUST1 only: that one customer", "A002", "", y0, y1, "", "A002", "A002", {}},
        {"a range", "A001", "B001", y0, y1, "", "A001", "B001", {}},
        {"a code with a quote", "O'NEIL", "", y0, y1, "", "O'NEIL", "O'NEIL", {}},
        {"blanks kept: ' A001 ' is not A001", " A001 ", "", y0, y1, "", " A001 ", " A001 ", {}},
        {"a quoted condition is only a strange code", "' OR '1'='1", "", y0, y1, "", "' OR '1'='1", "' OR '1'='1", {}},
        {"MINAMOUNT 0 drops the customers with a negative total", "", "", y0, y1, "0", "", "", 0.0},
        {"MINAMOUNT of blanks drops nothing", "", "", y0, y1, "   ", "", "", {}},
        {"MINAMOUNT above every total: no rows left", "", "", y0, y1, "1000", "", "", 1000.0},
        {"a reversed period", "", "", y1, y0, "", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dates are parsed in the same yyyy/MM/dd form that is typed. For the reversed period
        // the criteria run from 2024/12/31 to 2024/01/01, and that case leaves the loop before
        // they are used.
        FixtureCriteria criteria{QDate::fromString(c.from, "yyyy/MM/dd"), QDate::fromString(c.to, "yyyy/MM/dd"),
                                c.custFrom, c.custTo, c.minAmount};
        std::vector<ReportRow> expected = expectedReport(fixture, criteria);
        // Removed before each run, so previewCalls reads only what this case's preview call
        // writes.
        std::filesystem::remove(env_->path("showform.log"));
        runReport(c.cust1, c.cust2, c.from, c.to, c.minText);
        // The entries are zero-padded and fixed-width, so string order is date order: "2024/12/31"
        // > "2024/01/01" marks the reversed case.
        if (QString(c.from) > QString(c.to)) {
            // Refused at OK, before anything is done, with a message that says so.
            ASSERT_EQ(shownMessages_.size(), 1u);
            EXPECT_TRUE(shownMessages_.front().startsWith(QStringLiteral("查詢期間的起日"))) << lastMessage();
            EXPECT_TRUE(form_->isVisible());
            EXPECT_FALSE(runLeftSomething());
            continue;
        }

        // No row is expected, for example under MINAMOUNT 1000 or for " A001 " and the quoted
        // condition, which match no customer code exactly.
        if (expected.empty()) {
            ASSERT_EQ(shownMessages_, std::vector<QString>{noDataMessage});
            EXPECT_TRUE(form_->isVisible());
            EXPECT_FALSE(runLeftSomething()) << "nothing found: the run drops its table";
            EXPECT_FALSE(fileExists(env_->path("temp.cds")));
            EXPECT_FALSE(fileExists(env_->path("temp2.cds")));
            // The no-data path leaves the gauge at 3, whereas a successful run reaches 5, as the
            // next test checks.
            EXPECT_EQ(form_->bsSkinGauge1->Value(), 3);
            continue;
        }
        // The streamed text is built only when the assertion fails, so front() is called only on a
        // non-empty vector.
        ASSERT_TRUE(shownMessages_.empty()) << shownMessages_.front().toStdString();
        EXPECT_FALSE(form_->isVisible()) << "a successful run closes the window";
        EXPECT_FALSE(runLeftSomething());
        // One preview call per successful run, and each of the three hand-off files it names
        // exists at that moment (=1).
        EXPECT_EQ(previewCalls(), std::vector<std::string>{"ShowForm temp.cds=1 temp2.cds=1 rpttemp.ini=1"});
        std::vector<ReportRow> actual = reportRowsOfFile(env_->path("temp.cds"));
        // Both sides are blanked, because the B001/P02 row may carry either spelling of the name.
        blankAmbiguousName(expected);
        blankAmbiguousName(actual);
        EXPECT_EQ(actual, expected) << "actual:\n" << describe(actual) << "expected:\n" << describe(expected);
    }
}

// Checks one successful run for a single customer: the memo lines, the gauge, the header file
// temp2.cds and the paths written to rpttemp.ini.
TEST_P(ReportRunTest, SuccessfulRunLeavesTheHandoffFilesAndTheWindowAsDescribed)
{
    insertFixture(*db_, shopFixture());
    newForm();
    // Unnamed client datasets are counted before the run; the run adds exactly one.
    const int scratchBefore = scratchDatasets();
    runReport("A001", "A001", "2024/01/01", "2024/12/31");
    ASSERT_TRUE(shownMessages_.empty()) << lastMessage();

    // DBMemo1 is hidden after a success and shown after a failure (see the drop test).
    EXPECT_FALSE(form_->DBMemo1->isVisible());
    // The shop's fixture has a return of P99, which the product table does not list: told.
    EXPECT_EQ(form_->bsSkinMemo1->Lines(),
              QStringList({"暫存資料建置中...", "暫存表已建立 CAST3 .....",
                           "1 筆明細的商品編號不在商品資料中，未列入報表：P99", "報表模組載入中..."}));
    // The gauge runs from 0 to 10 and a successful run stops it at 5.
    EXPECT_EQ(form_->bsSkinGauge1->MinValue(), 0);
    EXPECT_EQ(form_->bsSkinGauge1->MaxValue(), 10);
    EXPECT_EQ(form_->bsSkinGauge1->Value(), 5);
    EXPECT_EQ(scratchDatasets(), scratchBefore + 1);

    const DataPacket header = DatasetFile::load(env_->path("temp2.cds"));
    // The header dataset has 14 string fields, Field0..Field13: each is 50 wide except Field13,
    // the remark, which is 200.
    ASSERT_EQ(header.fields.size(), 14u);
    ASSERT_EQ(header.rows.size(), 1u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(header.fields[size_t(i)].name, "Field" + std::to_string(i));
        EXPECT_EQ(header.fields[size_t(i)].size, i == 13 ? 200 : 50);
    }
    const DataRow& record = header.rows[0];
    EXPECT_EQ(record[0].asString(), big5("客戶區間商品數量表"));
    // The period line joins the two typed dates with two raw bytes between them.
    EXPECT_EQ(record[1].asString(), big5("查詢年月: ") + "2024/01/01\xA1\xE3" "2024/12/31");
    for (int i = 2; i <= 11; ++i)
        EXPECT_TRUE(record[size_t(i)].isNull()) << "Field" << i;
    // Field12 carries the title that ShopDatabaseTest's constructor put in the parameter file;
    // Fields 2 to 11 stay null.
    EXPECT_EQ(record[12].asString(), big5("塔恩維克報表"));
    EXPECT_TRUE(record[13].isNull()) << "no remark typed";

    // Each path is absolute, under the environment's directory.
    const TIniFile ini(env_->path("rpttemp.ini"));
    EXPECT_EQ(ini.readString("rpttemp", "path", ""), env_->dir() + "/rtm/cust_prod.rtm");
    EXPECT_EQ(ini.readString("rpttemp", "tempfile", ""), env_->dir() + "/temp.cds");
    EXPECT_EQ(ini.readString("rpttemp", "tempfile2", ""), env_->dir() + "/temp2.cds");
}

// A run whose preview library cannot load still cleans up. The remark typed for it must not reach
// the next run.
TEST_P(ReportRunTest, FailedPreviewCleansUpAndASecondRunSucceeds)
{
    insertFixture(*db_, shopFixture());
    // Deletes libRptPreview.so and copies nothing in its place, so loading the library fails.
    usePlugin(nullptr);
    newForm();
    // A remark typed for the first run.
    form_->ClientDataSet2->edit();
    form_->ClientDataSet2->field(0)->setValue(Variant(big5("第一次的備註")));
    runReport("", "", "2024/01/01", "2024/12/31");
    EXPECT_EQ(shownMessages_, std::vector<QString>{"Unable to Load DLL."});
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(runLeftSomething()) << "the clean-up drops the table";
    // The hand-off files are written before the preview is loaded, so they stay after its failure.
    EXPECT_TRUE(fileExists(env_->path("temp.cds")));
    EXPECT_TRUE(fileExists(env_->path("temp2.cds")));
    // The remark in temp2.cds is read from the 14th field of the only row.
    EXPECT_EQ(DatasetFile::load(env_->path("temp2.cds")).rows.at(0).at(13).asString(), big5("第一次的備註"));

    // The plugin is copied back. The window is still open, so runReport presses OK again on the
    // same form.
    usePlugin(REPORT_TEST_PREVIEW);
    runReport("", "", "2024/01/01", "2024/12/31");
    EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(runLeftSomething());
    // After the second run the form's CDS holds exactly one record.
    EXPECT_EQ(form_->CDS->recordCount(), 1);
    const DataPacket header = DatasetFile::load(env_->path("temp2.cds"));
    ASSERT_EQ(header.rows.size(), 1u);
    // The remark of the first run is null in the second run's header, so it did not outlive that
    // run.
    EXPECT_TRUE(header.rows[0][13].isNull()) << "the remark went with the first run";
    // Only the second run reached ShowForm; the log is not removed between the two runs here.
    EXPECT_EQ(previewCalls().size(), 1u);
}

// Desks share the server, and a desk that crashed leaves its table until the administrator's
// sweep: neither a table of another run started in the same second nor one left behind stops
// a run.
TEST_P(ReportRunTest, TablesOfOtherRunsOfTheSameSecondDoNotStopTheRun)
{
    // Every run gets a uniquely suffixed table, so a table with the bare time-of-day name does not
    // block it.
    insertFixture(*db_, shopFixture());
    // Switches the database so that each run builds its own TMP_ table instead of using the shared
    // one.
    keepRunsInTablesOfTheirOwn(*db_);
    // runReport adds one second before it starts, so this is the bare name the first run's second
    // would give.
    const std::string plainName = "TMP_" + clock_.addSecs(1).toString("HHmmss").toStdString();
    // The bare name is taken before the run, so the run has to pick a different name.
    db_->execute("CREATE TABLE " + plainName + " (X INTEGER)", {});
    // No document falls in June 2025, so the run drops its table and only the name remains to be
    // checked.
    runReport("", "", "2025/06/01", "2025/06/30");  // nothing in the period: the table goes
    ASSERT_EQ(shownMessages_, std::vector<QString>{noDataMessage});
    const std::string ofFirstRun = tableName();
    // The name begins with TMP_, the HHmmss of the run, and an underscore.
    EXPECT_EQ(ofFirstRun.rfind(timeOfDayPrefix() + "_", 0), 0u) << ofFirstRun;
    // Two characters are left for the index name that is derived from the table name within the
    // 31-character limit.
    EXPECT_LE(ofFirstRun.size() + 2, 31u) << "the name and its index's fit Firebird's limit";
    EXPECT_FALSE(tableExists(ofFirstRun));
    // What a crashed desk of the same second leaves: a table of the shape of the next name.
    const std::string leftByCrash = ofFirstRun + "9";
    db_->execute("CREATE TABLE " + leftByCrash + " (X INTEGER)", {});

    // OK again in the same second, in the same program.
    clock_ = clock_.addSecs(-1);
    runReport("", "", "2024/01/01", "2024/12/31");
    EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
    EXPECT_FALSE(form_->isVisible());
    // In the same second the run still picks a new name, skipping both existing tables.
    EXPECT_NE(tableName(), ofFirstRun);
    EXPECT_EQ(tableName().rfind(timeOfDayPrefix() + "_", 0), 0u) << tableName();
    EXPECT_FALSE(runLeftSomething());
    // The run leaves the tables of other runs alone.
    EXPECT_TRUE(tableExists(plainName));
    EXPECT_TRUE(tableExists(leftByCrash));
    expectWholeYearOfTheShop();
}

// The table's description names the attachment that runs the report, from the moment other
// attachments can see the table: an administrator's sweep keeps the tables of live runs.
TEST_P(ReportRunTest, TheRunMarksItsTableWithItsAttachmentFromTheStart)
{
    // Watches the run's table from a second attachment while the run is filling it, and reads the
    // table's description.
    insertFixture(*db_, shopFixture());
    keepRunsInTablesOfTheirOwn(*db_);
    newForm();
    TSQLQuery ownAttachment;
    ownAttachment.setSQLConnection(form_->SQLConnection1);
    // CURRENT_CONNECTION is the attachment id of the window's own connection; the description must
    // end with it.
    ownAttachment.sql().add("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    ownAttachment.open();
    const std::string attachment = ownAttachment.firstColumnText();
    ownAttachment.close();
    ASSERT_FALSE(attachment.empty());

    // The observer looks at the table through db_, an attachment other than the window's.
    struct SeenFromElsewhere : ReportRunObserver {
        TSQLConnection* db = nullptr;
        const ReportRun* run = nullptr;
        std::string description = "(not looked at)";
        void phaseStarted(ReportPhase phase) override
        {
            // Only FillSales is inspected: by then the table exists and other attachments can see
            // it.
            if (phase != ReportPhase::FillSales)
                return;
            const DataPacket rows = db->query(
                "SELECT RDB$DESCRIPTION FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
                {DbxParam::fromText(run->values().TMPTABLE)});
            // "(no table)" means the table's name was not yet visible from the other attachment.
            description = rows.rows.empty() ? "(no table)" : rows.rows.at(0).at(0).asString();
        }
    } seen;
    // ReportRun is driven directly instead of by pressing OK, so the observer can be attached.
    // Only the dates are set, and the customer fields keep the new form's contents.
    ReportRun run(*form_);
    seen.db = db_.get();
    seen.run = &run;
    run.setObserver(&seen);
    form_->bsSkinDateEdit1->setText("2024/01/01");
    form_->bsSkinDateEdit2->setText("2024/12/31");
    run.run();
    // The description is ReportSql::TableMark followed by the attachment id read above.
    EXPECT_EQ(seen.description, std::string(ReportSql::TableMark) + attachment);
    EXPECT_EQ(run.values().TMPTABLE.rfind(timeOfDayPrefix() + "_", 0), 0u) << run.values().TMPTABLE;
    // Even a direct run drops its table when it ends.
    EXPECT_FALSE(tableExists(run.values().TMPTABLE));
}

// Every ReportRunTest case runs once on each engine, and the test name carries engineName.
INSTANTIATE_TEST_SUITE_P(Engines, ReportRunTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// The cases that do not depend on the engine run on the embedded one.
class ReportRunEmbeddedTest : public ReportRunTest {};

// A plugin without ShowForm still goes through clean-up, and the window closes without any
// message; temp.cds stays on disk.
TEST_P(ReportRunEmbeddedTest, PluginWithoutShowFormClosesTheWindowAfterTheCleanUp)
{
    insertFixture(*db_, shopFixture());
    usePlugin(REPORT_TEST_PREVIEW_NO_SHOWFORM);
    runReport("", "", "2024/01/01", "2024/12/31");
    EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(runLeftSomething());
    EXPECT_TRUE(fileExists(env_->path("temp.cds")));
}

// The file showform.fail is created next to the hand-off files, and the run then shows "the
// preview failed." after the table is gone.
TEST_P(ReportRunEmbeddedTest, ErrorOfThePreviewComesAfterTheCleanUp)
{
    insertFixture(*db_, shopFixture());
    env_->writeFile("showform.fail", "");
    runReport("", "", "2024/01/01", "2024/12/31");
    EXPECT_EQ(shownMessages_, std::vector<QString>{"the preview failed."});
    // ShowForm was called once and then reported its failure, and the window stays open.
    EXPECT_EQ(previewCalls().size(), 1u);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(runLeftSomething());
}

// Rewrites rpttemp.ini in place and cuts the title and the remark to their field sizes.
TEST_P(ReportRunEmbeddedTest, HandoffIniKeepsEverythingElseAndLongTextsAreCut)
{
    insertFixture(*db_, shopFixture());
    // CRLF lines, a comment, another section and an unknown key must all survive. Only path is
    // replaced, and tempfile and tempfile2 are appended at the end of [rpttemp].
    env_->writeFile("rpttemp.ini", "; kept\r\n[other]\r\na=1\r\n[rpttemp]\r\npath=old\r\nextra=keep\r\n");
    // A 60-character title is cut to Field12's 50 characters.
    const std::string title(60, 'T');
    writeParameterFile(env_->path("Tarnvik.dat"), title);
    newForm();
    // 190 bytes plus 8 two-byte characters make 206 bytes. Cutting at 200 keeps 190 + 10 bytes,
    // which is 5 whole characters.
    const std::string remark = std::string(190, 'r') + big5("備註備註備註備註");  // 206 bytes
    form_->ClientDataSet2->edit();
    form_->ClientDataSet2->field(0)->setValue(Variant(remark));
    runReport("", "", "2024/01/01", "2024/12/31");
    ASSERT_TRUE(shownMessages_.empty()) << lastMessage();

    std::ifstream in(env_->path("rpttemp.ini"), std::ios::binary);
    const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string dir = env_->dir() + "/";
    EXPECT_EQ(ini, "; kept\r\n[other]\r\na=1\r\n[rpttemp]\r\npath=" + dir + "rtm/cust_prod.rtm\r\nextra=keep\r\ntempfile="
                       + dir + "temp.cds\r\ntempfile2=" + dir + "temp2.cds\r\n");

    const DataRow record = DatasetFile::load(env_->path("temp2.cds")).rows.at(0);
    EXPECT_EQ(record[12].asString(), std::string(50, 'T'));
    EXPECT_EQ(record[13].asString(), remark.substr(0, 200));
}


// Renaming the parameter file to upper case must not stop the run.
TEST_P(ReportRunEmbeddedTest, ParameterFileIsFoundWhateverItsLetterCase)
{
    insertFixture(*db_, shopFixture());
    std::filesystem::rename(env_->path("Tarnvik.dat"), env_->path("TARNVIK.DAT"));
    runReport("", "", "2024/01/01", "2024/12/31");
    EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
    EXPECT_FALSE(form_->isVisible());
}

// Return rows with a null field, each on its own day: some stop the run with a conversion message
// and one succeeds.
TEST_P(ReportRunEmbeddedTest, NullsInReturnRows)
{
    // Each case lives on a day of its own, so that one database serves them all.
    Fixture f;
    // The product PN has a null name.
    f.products = {{"P01", "Pen"}, {"PN", std::nullopt}};
    struct Case {
        const char* what;
        FixtureDocument saleOfTheDay;
        FixtureDocument returnOfTheDay;
        std::string message; // empty: the run succeeds
    };
    QDate day(2024, 1, 1);
    // Advances the shared day by one and returns it, so each case takes the next day.
    auto next = [&day] { return day = day.addDays(1); };
    std::vector<Case> cases;
    const std::string toString = "Could not convert variant of type (Null) into type (String)";  // ends in ')', which sorts before '.': no period added
    const std::string toDouble = "Could not convert variant of type (Null) into type (Double)";
    {
        // Each case pairs a sale and a return on the same day, and the period typed is that single
        // day.
        QDate d = next();
        cases.push_back({"null customer code", sale("S1", "A1", "a", d, {{"P01", 1, 5}}),
                         {true, "R1", std::nullopt, "a", d, {{"P01", 1, 1}}}, toString});
        d = next();
        cases.push_back({"null price", sale("S2", "A1", "a", d, {{"P01", 1, 5}}),
                         giveBack("R2", "A1", "a", d, {{"P01", std::nullopt, 1}}), toDouble});
        d = next();
        cases.push_back({"null customer name, inserted", sale("S3", "A1", "a", d, {{"P01", 1, 5}}),
                         {true, "R3", "A2", std::nullopt, d, {{"P01", 1, 1}}}, toString});
        d = next();
        // A1 bought that day, so its return merges into the existing row and the null name is
        // never read. A2 on the day before has no such row, so inserting one fails.
        cases.push_back({"null customer name, updating", sale("S4", "A1", "a", d, {{"P01", 1, 5}}),
                         {true, "R4", "A1", std::nullopt, d, {{"P01", 1, 1}}}, ""});
        d = next();
        cases.push_back({"null product name, inserted", sale("S5", "A1", "a", d, {{"P01", 1, 5}}),
                         giveBack("R5", "A1", "a", d, {{"PN", 1, 1}}), toString});
    }
    // All documents are inserted at once, and each run selects only its own day.
    for (const Case& c : cases) {
        f.documents.push_back(c.saleOfTheDay);
        f.documents.push_back(c.returnOfTheDay);
    }
    insertFixture(*db_, f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString date = c.saleOfTheDay.date.toString("yyyy/MM/dd");
        runReport("", "", date, date);
        if (c.message.empty()) {
            EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
            EXPECT_FALSE(form_->isVisible());
        } else {
            // A first line naming the document, the rules' message below it.
            const std::string message = lastMessage();
            // The message's first line names the document; everything after the first newline must
            // equal the conversion text.
            const size_t newline = message.find('\n');
            ASSERT_NE(newline, std::string::npos) << message;
            EXPECT_EQ(message.substr(newline + 1), c.message);
            // The first line contains the return's bill id.
            EXPECT_NE(message.find(c.returnOfTheDay.billId), std::string::npos) << message;
            EXPECT_TRUE(form_->isVisible());
            EXPECT_FALSE(runLeftSomething()) << "a failed build drops its table";
        }
    }
}

// A run that fails drops its table. When that drop fails too (another program holds the
// table), the clerk is told what stopped the run, and the drop's failure goes to standard
// error; the table is left for the administrator's sweep.
TEST_P(ReportRunEmbeddedTest, ADropThatFailsAfterAFailedRunGoesToStandardError)
{
    // A failed run cannot drop a table that another attachment holds, and the run still shows its
    // own error.
    Fixture f;
    f.products = {{"P01", std::string("p")}};
    const QDate d(2024, 5, 1);
    f.documents = {sale("S1", "A1", "a", d, {{"P01", 1.0, 5}}), giveBack("R1", "A1", "a", d, {{"P01", std::nullopt, 1}})};
    insertFixture(*db_, f);
    // Only a table of the run's own can be held by another program.
    keepRunsInTablesOfTheirOwn(*db_);
    // A short LockTimeout makes the window's drop give up on the held table instead of waiting on
    // it.
    env_->writeConnection(database_, "sysdba", "", "LockTimeout=1\n");
    newForm();

    // A second environment opens an embedded attachment to the same database file.
    DbTestEnvironment other;
    auto holder = other.connect(database_, Engine::Embedded);
    ExeDir::setOverride(env_->dir());  // the other environment took the executable's directory
    struct HoldTheTable : ReportRunObserver {
        IDbxConnection* held = nullptr;
        const ReportRun* run = nullptr;
        std::string error;
        void phaseStarted(ReportPhase phase) override
        {
            // At MergeReturns the other attachment starts a transaction and inserts a row into the
            // run's table without committing, so the table is in use when the run later tries to
            // drop it.
            if (phase == ReportPhase::MergeReturns && held->beginBulk(error))
                held->execute("INSERT INTO " + run->values().TMPTABLE + " (CUST_ID) VALUES ('X')", {}, nullptr, error);
        }
    } hold;
    ReportRun run(*form_);
    hold.held = &holder->driverConnection();
    hold.run = &run;
    run.setObserver(&hold);
    form_->bsSkinDateEdit1->setText("2024/05/01");
    form_->bsSkinDateEdit2->setText("2024/05/01");

    // stderr is flushed before fd 2 is pointed at a temporary file, so earlier output stays out of
    // it. The flush after the run pushes the run's output into the file before fd 2 is restored.
    std::fflush(stderr);
    const int savedStderr = ::dup(2);
    std::FILE* log = std::tmpfile();
    ::dup2(::fileno(log), 2);
    std::string message;
    // run() throws the run's own error; the message is kept for the check below.
    try {
        run.run();
    } catch (const Exception& e) {
        message = e.message();
    }
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    std::rewind(log);
    std::string logged;
    for (int c; (c = std::fgetc(log)) != EOF;)
        logged += static_cast<char>(c);
    std::fclose(log);

    // The holder's transaction and insert both succeeded, so the table was really held.
    EXPECT_TRUE(hold.error.empty()) << hold.error;
    // The null price of R1 causes the error, and its text follows the document line.
    EXPECT_EQ(message.substr(message.find('\n') + 1), "Could not convert variant of type (Null) into type (Double)");
    // Standard error names the table left behind and, below, the lock time-out that stopped the
    // drop.
    EXPECT_NE(logged.find("the report table " + run.values().TMPTABLE + " is left in the database: "), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("lock time-out"), std::string::npos) << logged;
    EXPECT_TRUE(form_->DBMemo1->isVisible());
    std::string error;
    // The holder's transaction is ended without committing (false). The table remains, because the
    // run's drop failed.
    hold.held->endBulk(false, error);
    EXPECT_TRUE(tableExists(run.values().TMPTABLE));
}

// Bad entries and a missing or unreadable parameter file stop the run with a message and leave no
// report table.
TEST_P(ReportRunEmbeddedTest, BadInput)
{
    insertFixture(*db_, shopFixture());
    const QString y0 = "2024/01/01", y1 = "2024/12/31";

    // Month 13 is refused: the second line of the message quotes the entry.
    runReport("", "", "2024/13/45", y1);
    EXPECT_EQ(QString::fromStdString(lastMessage()).section(QLatin1Char('\n'), 1), "'2024/13/45' is not a valid date.");
    EXPECT_EQ(reportTablesLeft(), 0) << "nothing done in the database";

    // A minimum amount that is not a number is refused, and the message quotes "abc".
    runReport("", "", y0, y1, "abc");
    ASSERT_EQ(shownMessages_.size(), 1u);
    EXPECT_NE(lastMessage().find("「abc」"), std::string::npos) << lastMessage();
    EXPECT_EQ(reportTablesLeft(), 0) << "nothing done in the database";
    EXPECT_TRUE(form_->isVisible());

    // A missing parameter file stops the run after the old hand-off files are gone.
    env_->writeFile("temp.cds", "old");
    env_->writeFile("temp2.cds", "old");
    std::filesystem::rename(env_->path("Tarnvik.dat"), env_->path("elsewhere.dat"));
    // The count is taken before the run; the run must not change it.
    const int tablesBefore = reportTablesLeft();
    runReport("", "", y0, y1);
    // The message starts with the full path the run looked for.
    EXPECT_EQ(lastMessage().rfind("Cannot open file \"" + env_->path("Tarnvik.dat") + "\". ", 0), 0u) << lastMessage();
    EXPECT_FALSE(fileExists(env_->path("temp.cds")));
    EXPECT_FALSE(fileExists(env_->path("temp2.cds")));
    EXPECT_EQ(reportTablesLeft(), tablesBefore);

    // A parameter file that exists but is not a dataset file is named in the message.
    env_->writeFile("Tarnvik.dat", "not a dataset file");
    runReport("", "", y0, y1);
    ASSERT_EQ(shownMessages_.size(), 1u);
    EXPECT_NE(lastMessage().find("Tarnvik.dat"), std::string::npos) << lastMessage();
    EXPECT_EQ(reportTablesLeft(), tablesBefore);
    EXPECT_TRUE(form_->isVisible());
}

// The run fails on writing rpttemp.ini, and neither .cds file nor a preview call follows.
TEST_P(ReportRunEmbeddedTest, HandoffIniThatCannotBeWrittenStopsTheRunBeforeTheFiles)
{
    // A directory where "rpttemp.ini" belongs cannot be written, whoever runs the test (file
    // permissions do not stop the superuser).
    insertFixture(*db_, shopFixture());
    // Creates a directory named rpttemp.ini, so the file cannot be opened for writing.
    std::filesystem::create_directory(env_->path("rpttemp.ini"));
    runReport("", "", "2024/01/01", "2024/12/31");
    EXPECT_EQ(lastMessage(), "Unable to write to " + env_->path("rpttemp.ini") + ".");
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(fileExists(env_->path("temp.cds")));
    EXPECT_FALSE(fileExists(env_->path("temp2.cds")));
    EXPECT_TRUE(previewCalls().empty());
    EXPECT_FALSE(runLeftSomething()) << "a run that fails drops its table";
}

// With no usable executable directory and no data directory that can be made, the run stops before
// touching the database.
TEST_P(ReportRunEmbeddedTest, WorkDirectoryThatCannotBeMadeStopsTheRunWithItsName)
{
    // An executable's directory this user may not write (here: one that does not exist, which
    // stops the superuser too) sends the hand-off files to the user's data directory; that one
    // cannot be made when its parent is a plain file.
    insertFixture(*db_, shopFixture());
    newForm();
    env_->writeFile("plainfile", "");
    // isNull tells an unset variable from an empty one, so the old state can be restored exactly.
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME points at a plain file, so cust_prod below it cannot be created.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(env_->path("plainfile")));
    // The executable's directory is pointed at a path that does not exist.
    ExeDir::setOverride(env_->path("not-there"));
    runReport("", "", "2024/01/01", "2024/12/31");
    // The override and the variable are restored before any check, so they do not outlast this
    // test.
    ExeDir::setOverride(env_->dir());
    if (previousDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previousDataHome);

    // Below the clerk's line, the message itself.
    EXPECT_EQ(lastMessage().substr(lastMessage().find('\n') + 1),
              "Cannot create the work directory \"" + env_->path("plainfile") + "/cust_prod\". Not a directory.");
    // The window stays open and the run created no TMP_ table.
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(reportTablesLeft(), 0) << "nothing done in the database";
    // None of the three hand-off files is written, either in the test directory or elsewhere.
    for (const char* name : {"temp.cds", "temp2.cds", "rpttemp.ini"})
        EXPECT_FALSE(fileExists(env_->path(name))) << name;
    EXPECT_TRUE(previewCalls().empty());
}

// ReportRunEmbeddedTest cases run only on the embedded engine.
INSTANTIATE_TEST_SUITE_P(Embedded, ReportRunEmbeddedTest, ::testing::Values(Engine::Embedded),
                         [](const auto& info) { return std::string(engineName(info.param)); });

}
