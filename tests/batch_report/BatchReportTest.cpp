// The batch command as a scheduler runs it: the built program, copied into an EXEDIR of its own
// with the configuration files, the parameter file and the template, against fixture
// databases (the embedded engine, and the loopback server when scripts/firebird-server.sh
// started one). Its report is checked against the main window's run for the same criteria on
// the same fixture (the rows of "temp.cds"), its exit statuses and its failures against what
// they leave behind.

#include "ReportFixture.h"
#include "ShopDatabaseTest.h"

#include "ClientDataSet.h"
#include "Clock.h"
#include "DatasetFile.h"
#include "DbTestSupport.h"
#include "TestQtApp.h"
#include "Field.h"
#include "MessageBox.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "TextCodec.h"
#include "Tfrmcust_prod.h"
#include "WorkbookReadBack.h"
#include "Big5.h"
#include "ParameterFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// A shop of 2024: A001 buys under two names and returns pencils (added to both rows), B001
// returns pens it never bought at that price, C001 buys little; the product 許功蓋筆 has a
// name whose Big5 bytes hold a backslash (5C). A sale of 2023 does not count.
Fixture shop()
{
    Fixture f;
    f.products = {{"P01", big5("鉛筆")}, {"P02", "Pen"}, {"P03", big5("許功蓋筆")}};
    const QDate d(2024, 3, 1);
    auto document = [](bool isReturn, std::string bill, std::string cust, std::string name, QDate date,
                       std::vector<FixtureLine> lines) {
        return FixtureDocument{isReturn, std::move(bill), std::move(cust), std::move(name), date, std::move(lines)};
    };
    f.documents = {
        document(false, "S1", "A001", big5("甲公司"), d, {{"P01", 5.0, 10}, {"P02", 2.5, 3}}),
        document(false, "S2", "A001", big5("甲公司新"), d.addDays(30), {{"P01", 5.0, 4}}),
        document(false, "S3", "B001", big5("乙"), d.addDays(60), {{"P03", 12.0, 2}}),
        document(false, "S4", "C001", big5("丙"), d.addDays(90), {{"P02", 2.5, 1}}),
        document(false, "S5", "A001", big5("甲公司"), QDate(2023, 12, 31), {{"P01", 5.0, 100}}),
        document(true, "R1", "A001", big5("甲公司"), d.addDays(120), {{"P01", 5.0, 3}}),
        document(true, "R2", "B001", big5("乙"), d.addDays(121), {{"P02", 2.5, 1}}),
        // A product the product table does not list.
        document(false, "S6", "D001", big5("丁"), QDate(2022, 5, 1), {{"P01", 5.0, 1}, {"P99", 1.0, 2}}),
    };
    return f;
}

struct BatchResult {
    int status = -1;
    QString errors;
    QString output;
};

std::vector<ReportRow> sorted(std::vector<ReportRow> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The detail rows of the workbook: below the column titles, the rows with a product code and
// a unit price (group headers have neither, subtotals and the total no product code).
std::vector<ReportRow> workbookRows(const WorkbookSheet& sheet)
{
    std::vector<ReportRow> rows;
    const int captions = sheet.findRow(QStringLiteral("客戶代號"));
    EXPECT_GE(captions, 0) << "no row of column titles";
    for (int r = captions + 1; r < static_cast<int>(sheet.rows.size()); ++r) {
        if (!sheet.at(r, 2).present || sheet.at(r, 4).type != QStringLiteral("n"))
            continue;
        EXPECT_EQ(sheet.at(r, 5).type, QStringLiteral("n"));
        EXPECT_EQ(sheet.at(r, 6).type, QStringLiteral("n"));
        rows.push_back({TextCodec::toCp950(sheet.at(r, 0).text), TextCodec::toCp950(sheet.at(r, 1).text),
                        TextCodec::toCp950(sheet.at(r, 2).text), TextCodec::toCp950(sheet.at(r, 3).text),
                        sheet.at(r, 4).number, sheet.at(r, 5).number, sheet.at(r, 6).number});
    }
    return sorted(rows);
}

QStringList csvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
                field += line[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    return fields << field;
}

// The CSV's header line and its rows.
std::pair<QString, std::vector<ReportRow>> csvRows(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::vector<ReportRow> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringList f = csvFields(lines[i]);
        EXPECT_EQ(f.size(), 7) << lines[i].toStdString();
        if (f.size() != 7)
            continue;
        rows.push_back({TextCodec::toCp950(f[0]), TextCodec::toCp950(f[1]), TextCodec::toCp950(f[2]),
                        TextCodec::toCp950(f[3]), f[4].toDouble(), f[5].toDouble(), f[6].toDouble()});
    }
    return {lines.value(0), sorted(rows)};
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Criteria {
    const char* what;
    QString from, to, custFrom, custTo, minimum, remark;
};

class BatchReportTest : public ShopDatabaseTest {
protected:
    BatchReportTest()
        : ShopDatabaseTest("batch.fdb", big5("塔恩維克商行"))
    {
    }

    void SetUp() override
    {
        ShopDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        insertFixture(*db_, shop());
        std::filesystem::create_directories(env_->path("rtm"));
        std::filesystem::copy_file(CUSTPROD_SOURCE_DIR "/rtm/cust_prod.rtm", env_->path("rtm/cust_prod.rtm"));
        std::filesystem::copy_file(BATCH_REPORT_COMMAND, env_->path("cust_prod-report"));
        std::filesystem::copy_file(REPORT_TEST_PREVIEW, env_->path("libRptPreview.so"));
        out_ = QDir(QString::fromStdString(env_->path("out")));
        out_.mkpath(QStringLiteral("."));
    }

    QString outPath(const QString& name) const { return out_.filePath(name); }

    // The embedded engine lets one process at a time have the database file: the test's own
    // connection goes while another program uses it, and comes back for the checks.
    void releaseDatabase() { db_.reset(); }
    TSQLConnection& database()
    {
        if (!db_) {
            db_ = env_->makeConnection();
            db_->open();
        }
        return *db_;
    }

    int reportTablesLeft()
    {
        const DataPacket rows = database().query(
            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TMP_'", {});
        return static_cast<int>(rows.rows.at(0).at(0).asInteger());
    }

    QProcess* startBatch(const QStringList& arguments, QProcess& process) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Never the developer's own per-user settings.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(env_->path("user-config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(env_->dir()));
        process.start(QString::fromStdString(env_->path("cust_prod-report")), arguments);
        return &process;
    }

    BatchResult batch(const QStringList& arguments)
    {
        releaseDatabase();
        QProcess process;
        startBatch(arguments, process);
        EXPECT_TRUE(process.waitForFinished(180000)) << "the command did not end";
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
    }

    static QStringList argumentsOf(const Criteria& c)
    {
        QStringList arguments = {"--from", c.from, "--to", c.to};
        for (const auto& [option, value] : {std::pair{"--cust-from", c.custFrom}, std::pair{"--cust-to", c.custTo},
                                            std::pair{"--minimum", c.minimum}, std::pair{"--remark", c.remark}})
            if (!value.isEmpty())
                arguments << QString::fromLatin1(option) << value;
        return arguments;
    }

    // The main window's run for the same criteria: OK pressed, the preview a stand-in; the rows
    // of the "temp.cds" it leaves.
    std::vector<ReportRow> windowRun(const Criteria& c)
    {
        std::vector<QString> messages;
        MessageBox::ScopedHandler answer([&](const MessageBox::Request& request) {
            messages.push_back(request.text);
            return QMessageBox::Ok;
        });
        {
            Tfrmcust_prod form;
            form.show();
            form.ClientDataSet2->edit();
            form.ClientDataSet2->field(0)->setValue(c.remark.isEmpty() ? Variant::null() : Variant(TextCodec::toCp950(c.remark)));
            form.CUST1->setText(c.custFrom);
            form.CUST2->setText(c.custTo);
            form.bsSkinDateEdit1->setText(c.from);
            form.bsSkinDateEdit2->setText(c.to);
            form.bsSkinEdit1->setText(c.minimum);
            form.bsSkinButton1->Click();
            EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
            EXPECT_FALSE(form.isVisible()) << "the window's run did not end well";
        }
        return reportRowsOfFile(env_->path("temp.cds"));
    }

    QDir out_;
};

}

// The report the command writes is the one the window shows for the same criteria: the rows
// of "temp.cds" are the workbook's detail rows and the CSV's rows; the table is gone after.
TEST_P(BatchReportTest, SameReportAsTheWindowsRun)
{
    const Criteria cases[] = {
        {"every customer, a minimum, a remark that needs the code page", "2024/01/01", "2024/12/31", "", "", "20",
         QStringLiteral("許功蓋：月底前核對")},
        {"a customer range, dashes in the dates", "2024/01/01", "2024/12/31", "A001", "B001", "", ""},
    };
    for (const Criteria& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ReportRow> window = windowRun(c);
        ASSERT_FALSE(window.empty());
        releaseDatabase();

        QString xlsx = outPath("report.xlsx"), csv = outPath("report.csv"), pdf = outPath("report.pdf");
        QStringList arguments = argumentsOf(c);
        if (!c.custFrom.isEmpty())
            arguments[1].replace(u'/', u'-'), arguments[3].replace(u'/', u'-');
        BatchResult result = batch(arguments + QStringList{"--xlsx", xlsx, "--csv", csv, "--pdf", pdf});
        ASSERT_EQ(result.status, 0) << result.errors.toStdString();

        Workbook book;
        QString error;
        ASSERT_TRUE(readWorkbook(xlsx, book, error)) << error.toStdString();
        ASSERT_EQ(book.sheets.size(), 1u);
        const WorkbookSheet& sheet = book.sheets.front();
        EXPECT_EQ(describe(workbookRows(sheet)), describe(window));
        auto [header, rows] = csvRows(csv);
        EXPECT_EQ(header, QStringLiteral("客戶代號,客戶名稱,品號,品名,單價,數量,金額"));
        EXPECT_EQ(describe(rows), describe(window));

        EXPECT_EQ(sheet.at(0, 0).text, QStringLiteral("塔恩維克商行"));
        EXPECT_EQ(sheet.at(1, 0).text, QStringLiteral("客戶區間商品數量表"));
        EXPECT_EQ(sheet.at(2, 0).text, QStringLiteral("查詢年月: 2024/01/01～2024/12/31"));
        EXPECT_EQ(sheet.at(3, 0).text, QStringLiteral("備註：") + c.remark);
        EXPECT_TRUE(contentOf(pdf).startsWith("%PDF"));
        EXPECT_EQ(reportTablesLeft(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchReportTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// The cases that do not depend on the engine run on the embedded one.
class BatchReportEmbeddedTest : public BatchReportTest {};

INSTANTIATE_TEST_SUITE_P(Embedded, BatchReportEmbeddedTest, ::testing::Values(Engine::Embedded),
                         [](const auto& info) { return std::string(engineName(info.param)); });

TEST_P(BatchReportEmbeddedTest, ExitStatusesAndTheirMessages)
{
    const QString xlsx = outPath("r.xlsx");
    struct Case {
        const char* what;
        QStringList arguments;
        int status;
        const char* firstLine;
        const char* detail = nullptr;  // also in the message
    };
    const QStringList year = {"--from", "2024/01/01", "--to", "2024/12/31"};
    const Case cases[] = {
        {"nothing in the period", {"--from", "2025-06-01", "--to", "2025-06-30", "--xlsx", xlsx}, 3, "查無符合資料"},
        {"everyone under the minimum", year + QStringList{"--minimum", "1,000,000", "--xlsx", xlsx}, 3, "查無符合資料"},
        {"a month 13", {"--from", "2026/13/01", "--to", "2026/12/31", "--xlsx", xlsx}, 2, "日期不存在：--from 2026/13/01"},
        {"30 February", {"--from", "2026/02/01", "--to", "2026/02/30", "--xlsx", xlsx}, 2, "日期不存在：--to 2026/02/30"},
        {"a minimum that is no number", year + QStringList{"--minimum", "abc", "--xlsx", xlsx}, 2, "篩選額度「abc」不是金額"},
        {"no output", year, 2, "沒有指定輸出檔"},
        {"a folder that is not there", year + QStringList{"--xlsx", outPath("missing/r.xlsx")}, 2, "無法寫出報表"},
        {"an unknown option", year + QStringList{"--xslx", xlsx}, 2, "不認得的選項：--xslx"},
        {"the first day after the last", {"--from", "2024/12/31", "--to", "2024/01/01", "--xlsx", xlsx}, 2,
         "查詢條件不正確。", "查詢期間的起日 2024/12/31 在迄日 2024/01/01 之後"},
        {"a remark Big5 cannot hold", year + QStringList{"--remark", QStringLiteral("简体们"), "--xlsx", xlsx}, 2,
         "查詢條件不正確。", "備註中有 Big5 無法儲存的字：简、们。"},
        {"a remark too long", year + QStringList{"--remark", QString(101, QChar(u'許')), "--xlsx", xlsx}, 2,
         "查詢條件不正確。", "多了 2 個"},
        {"a customer code Big5 cannot hold", year + QStringList{"--cust-from", QStringLiteral("A们"), "--xlsx", xlsx}, 2,
         "查詢條件不正確。", "客戶代號「A们」中有 Big5 無法儲存的字：们"},
        {"a minimum longer than the server compares",
         year + QStringList{"--minimum", "1" + QString(60, u'0'), "--xlsx", xlsx}, 2, "篩選額度「1000", "太長"},
        {"written", year + QStringList{"--xlsx", xlsx}, 0, nullptr},
        {"written, with lines left out for their product", {"--from", "2022/01/01", "--to", "2022/12/31", "--xlsx", xlsx},
         0, nullptr, "1 筆明細的商品編號不在商品資料中，未列入報表：P99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(xlsx);
        BatchResult result = batch(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.errors.toStdString();
        EXPECT_EQ(QFile::exists(xlsx), c.status == 0);
        if (c.firstLine)
            EXPECT_TRUE(result.errors.startsWith(QString::fromUtf8(c.firstLine))) << result.errors.toStdString();
        if (c.detail)
            EXPECT_TRUE(result.errors.contains(QString::fromUtf8(c.detail))) << result.errors.toStdString();
        if (!c.firstLine && !c.detail)
            EXPECT_FALSE(result.errors.contains(u'：')) << "no message on success: " << result.errors.toStdString();
        EXPECT_EQ(reportTablesLeft(), 0) << "no report table left behind";
        releaseDatabase();
    }
    BatchResult help = batch({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.contains(QStringLiteral("--xlsx"))) << help.output.toStdString();
}

// Files of an earlier report stay as they were unless a run succeeds; then all are replaced
// and nothing else is left beside them.
TEST_P(BatchReportEmbeddedTest, ExistingFilesAreReplacedOnlyBySuccess)
{
    const QString xlsx = outPath("r.xlsx"), csv = outPath("r.csv"), pdf = outPath("r.pdf");
    for (const QString& path : {xlsx, csv, pdf}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier report");
    }
    const QStringList outputs = {"--xlsx", xlsx, "--csv", csv, "--pdf", pdf};
    auto unchanged = [&] {
        for (const QString& path : {xlsx, csv, pdf})
            EXPECT_EQ(contentOf(path), QByteArray("earlier report")) << path.toStdString();
        EXPECT_EQ(out_.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
    };

    EXPECT_EQ(batch(QStringList{"--from", "2025/06/01", "--to", "2025/06/30"} + outputs).status, 3);
    unchanged();
    // One output that cannot be written: none of them is replaced.
    BatchResult unwritable = batch(QStringList{"--from", "2024/01/01", "--to", "2024/12/31", "--xlsx", xlsx, "--csv",
                                               csv, "--pdf", QStringLiteral("/proc/cust_prod-report-test.pdf")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.errors.startsWith(QStringLiteral("無法寫出報表"))) << unwritable.errors.toStdString();
    EXPECT_TRUE(unwritable.errors.contains(QStringLiteral("/proc/cust_prod-report-test.pdf"))) << unwritable.errors.toStdString();
    unchanged();
    EXPECT_EQ(reportTablesLeft(), 0);

    BatchResult written = batch(QStringList{"--from", "2024/01/01", "--to", "2024/12/31"} + outputs);
    ASSERT_EQ(written.status, 0) << written.errors.toStdString();
    Workbook book;
    QString error;
    EXPECT_TRUE(readWorkbook(xlsx, book, error)) << error.toStdString();
    EXPECT_TRUE(contentOf(csv).startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(contentOf(pdf).startsWith("%PDF"));
    EXPECT_EQ(out_.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

// The workbook alone failing (here: a place no file can be made in) holds back neither the
// PDF nor the CSV; the run still ends as a failure that says what was written.
TEST_P(BatchReportEmbeddedTest, CsvAndPdfDoNotWaitForTheWorkbook)
{
    const QString csv = outPath("r.csv"), pdf = outPath("r.pdf");
    const QString xlsx = QStringLiteral("/proc/cust_prod-report-test.xlsx");
    BatchResult result = batch({"--from", "2024/01/01", "--to", "2024/12/31", "--xlsx", xlsx, "--csv", csv, "--pdf", pdf});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.errors.startsWith(QStringLiteral("無法寫出 Excel 活頁簿，原有的活頁簿未被更動；其他報表檔案已寫出。")))
        << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains(xlsx)) << result.errors.toStdString();
    EXPECT_TRUE(contentOf(csv).startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(contentOf(pdf).startsWith("%PDF"));
    EXPECT_EQ(out_.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(reportTablesLeft(), 0);
}

TEST_P(BatchReportEmbeddedTest, ServerThatCannotBeReachedIsTold)
{
    // Nothing listens on port 1 of the loopback address.
    env_->writeConnection("127.0.0.1/1:/nowhere/POSDATA.GDB", "sysdba", "x");
    const QString xlsx = outPath("r.xlsx");
    BatchResult result = batch({"--from", "2024/01/01", "--to", "2024/12/31", "--xlsx", xlsx});
    EXPECT_EQ(result.status, 1);
    const QStringList lines = result.errors.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << result.errors.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("無法連線到資料庫。"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("無法連線到資料庫伺服器：請檢查網路連線"))) << "the clerk's advice";
    EXPECT_TRUE(result.errors.contains(QStringLiteral("Unable to complete network request"))) << result.errors.toStdString();
    EXPECT_FALSE(QFile::exists(xlsx));

    // A wrong date is told before the database is even asked for.
    BatchResult wrongDate = batch({"--from", "2024/02/30", "--to", "2024/12/31", "--xlsx", xlsx});
    EXPECT_EQ(wrongDate.status, 2) << wrongDate.errors.toStdString();
    EXPECT_FALSE(wrongDate.errors.contains(QStringLiteral("Unable to complete network request")));
}

// Progress lines are for someone watching a terminal; a scheduler's log gets none.
TEST_P(BatchReportEmbeddedTest, ProgressOnlyOnATerminal)
{
    const QString xlsx = outPath("r.xlsx");
    const QStringList arguments = {"--from", "2024/01/01", "--to", "2024/12/31", "--xlsx", xlsx};
    BatchResult quiet = batch(arguments);
    ASSERT_EQ(quiet.status, 0) << quiet.errors.toStdString();
    EXPECT_FALSE(quiet.errors.contains(QStringLiteral("建立暫存資料表"))) << quiet.errors.toStdString();

    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    // script(1) runs the command on a pseudo-terminal and passes its exit status on.
    QString command = QString::fromStdString(env_->path("cust_prod-report"));
    for (const QString& argument : arguments)
        command += QStringLiteral(" '") + argument + u'\'';
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(QStringLiteral("script"), {"-qec", command, "/dev/null"});
    ASSERT_TRUE(process.waitForFinished(180000));
    const QString terminal = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << terminal.toStdString();
    for (const char* phase : {"建立暫存資料表", "合併期間退貨", "讀取報表資料", "寫出報表檔案", "刪除暫存資料表", "完成"})
        EXPECT_TRUE(terminal.contains(QString::fromUtf8(phase))) << phase << "\n" << terminal.toStdString();
}
