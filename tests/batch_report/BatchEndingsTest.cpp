// The batch command's endings, the built program run as a scheduler runs it against the
// loopback server through a relay that slows every packet, so that a run is still busy with
// its statements when it is stopped: INT, TERM and HUP (130, 143, 143), its own time limit
// (--timeout, 1), and a server that does not answer a connection (ConnectTimeout, 1); and the
// failures no run expects: memory exhausted (the catch-all, 1), a full disk and a folder that
// refuses the files from each writer (1). Each time the report table is dropped, the previous
// file stays as it was and nothing hidden is left beside it, and the clerk reads a Traditional
// Chinese line. The commands' direct dependencies carry neither Qt Widgets nor the X client
// library.

#include "ReportFixture.h"
#include "TcpRelay.h"

#include "DbTestSupport.h"
#include "ParameterFile.h"
#include "SmallDisk.h"
#include "TestQtApp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <linux/capability.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class BatchEndings : public ::testing::Test {
protected:
    void SetUp() override
    {
        testQtApp();
        const auto server = findTestServer();
        if (!server)
            GTEST_SKIP() << "no loopback server: run scripts/firebird-server.sh start";
        env_ = std::make_unique<DbTestEnvironment>();
        database_ = env_->createDatabase(Engine::Server, "endings.fdb");
        db_ = env_->connect(database_, Engine::Server);
        createPosTables(*db_);
        Fixture shop;
        shop.products = {{"P01", std::string("Pen")}};
        const QDate day(2024, 3, 1);
        shop.documents = {{false, "S1", std::string("A001"), std::string("Shop"), day, {{"P01", 5.0, 10}}},
                          {true, "R1", std::string("A001"), std::string("Shop"), day, {{"P01", 5.0, 2}}}};
        insertFixture(*db_, shop);
        relay_ = std::make_unique<TcpRelay>("127.0.0.1", 3050);
        useConnection("");

        writeParameterFile(env_->path("Tarnvik.dat"), "Title");
        std::filesystem::create_directories(env_->path("rtm"));
        std::filesystem::copy_file(CUSTPROD_SOURCE_DIR "/rtm/cust_prod.rtm", env_->path("rtm/cust_prod.rtm"));
        std::filesystem::copy_file(BATCH_REPORT_COMMAND, env_->path("cust_prod-report"));
        out_ = QDir(QString::fromStdString(env_->path("out")));
        out_.mkpath(QStringLiteral("."));
        QFile previous(out_.filePath("report.csv"));
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous report\n");
    }

    void TearDown() override
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
        db_.reset();
        relay_.reset();
        env_.reset();
    }

    // The program's connection goes through the relay; `extra` lines go to its section.
    void useConnection(const std::string& extra)
    {
        const auto server = findTestServer();
        env_->writeConnection("127.0.0.1/" + std::to_string(relay_->port()) + database_.substr(database_.find(':')),
                              server->user, server->password, extra);
    }

    // The command with `arguments` after the period; the output is "report.csv" in out_ unless
    // `arguments` name their own.
    void start(QStringList arguments)
    {
        const bool ownOutputs = arguments.contains(QStringLiteral("--csv")) || arguments.contains(QStringLiteral("--pdf"))
            || arguments.contains(QStringLiteral("--xlsx"));
        if (!ownOutputs)
            arguments = QStringList{"--csv", out_.filePath("report.csv")} + arguments;
        arguments = QStringList{"--from", "2024/01/01", "--to", "2024/12/31"} + arguments;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(env_->path("user-config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(QString::fromStdString(env_->dir()));
        process_.start(QString::fromStdString(env_->path("cust_prod-report")), arguments);
        ASSERT_TRUE(process_.waitForStarted(10000));
    }

    // Waits for the end; false when it did not come within `limit`.
    bool ended(std::chrono::milliseconds limit) { return process_.waitForFinished(int(limit.count())); }

    QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }

    // What a stopped or failed run must leave: the previous file, nothing hidden, no table.
    void expectNothingLeft()
    {
        QFile previous(out_.filePath("report.csv"));
        ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
        EXPECT_EQ(previous.readAll(), "previous report\n");
        EXPECT_EQ(out_.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"report.csv"});
        expectNoReportTable();
    }

    void expectNoReportTable()
    {
        const DataPacket tables = db_->query(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TMP'", {});
        EXPECT_TRUE(tables.rows.empty()) << tables.rows.size() << " report tables left";
    }

    // Runs in the command's process between fork and exec.
    void beforeTheCommand(std::function<void()> modifier) { process_.setChildProcessModifier(std::move(modifier)); }

    std::unique_ptr<DbTestEnvironment> env_;
    std::string database_;
    std::unique_ptr<TSQLConnection> db_;
    std::unique_ptr<TcpRelay> relay_;
    QDir out_;
    QProcess process_;
};

struct SignalCase {
    int signal;
    const char* name;
    int status;
    int packets;  // client packets seen before the signal: how far into the run
};

class BatchSignals : public BatchEndings, public ::testing::WithParamInterface<SignalCase> {};

}

TEST_P(BatchSignals, StopTheRunDropItsTableAndKeepTheTargets)
{
    const SignalCase& c = GetParam();
    // About 0.4 s a round trip: the run's dozen statements last several seconds.
    relay_->setHold(200ms);
    const long long before = relay_->clientPackets();
    start({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay_->clientPackets() >= before + c.packets; }, 30000))
        << "the run sent too little\n" << errors().toStdString();
    ::kill(static_cast<pid_t>(process_.processId()), c.signal);
    ASSERT_TRUE(ended(5s)) << "still running 5 s after " << c.name;
    const QString said = errors();
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(process_.exitCode(), c.status) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("報表已中止：收到結束訊號（%1）").arg(QLatin1String(c.name))))
        << said.toStdString();
    relay_->setHold(0ms);
    expectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchSignals,
                         ::testing::Values(SignalCase{SIGINT, "SIGINT", 130, 6}, SignalCase{SIGTERM, "SIGTERM", 143, 10},
                                           SignalCase{SIGHUP, "SIGHUP", 143, 14}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST_F(BatchEndings, TheTimeLimitStopsTheRunWithStatusOne)
{
    relay_->setHold(200ms);
    const auto started = Clock::now();
    start({"--timeout", "2"});
    ASSERT_TRUE(ended(10s)) << "the time limit did not stop the run";
    const QString said = errors();
    EXPECT_LT(Clock::now() - started, 7s);
    EXPECT_EQ(process_.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("報表已中止：超過時間限制（2 秒）"))) << said.toStdString();
    relay_->setHold(0ms);
    expectNothingLeft();
}

TEST_F(BatchEndings, AServerThatDoesNotAnswerTheConnectionIsGivenUpAfterTheConnectTimeout)
{
    // The relay takes the connection and holds every packet for 12 s: the handshake alone
    // would take most of a minute.
    useConnection("ConnectTimeout=2\n");
    relay_->setHold(12s);
    const auto started = Clock::now();
    start({});
    ASSERT_TRUE(ended(20s)) << "still connecting";
    const QString said = errors();
    EXPECT_LT(Clock::now() - started, 10s);
    EXPECT_EQ(process_.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("無法連線到資料庫。"))) << said.toStdString();
}

TEST_F(BatchEndings, AnUnexpectedExceptionEndsWithStatusOneAndTheTableDropped)
{
    // A connection file that never ends (a link to /dev/zero): reading it exhausts the memory
    // the command may take, here limited to 2 GB of address space so that the machine's is not,
    // and std::bad_alloc reaches the command's catch-all.
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any address-space limit, and ends the "
                    "process itself when memory runs out instead of throwing std::bad_alloc";
#endif
    std::filesystem::remove(env_->path("dbxconnections.ini"));
    std::filesystem::create_symlink("/dev/zero", env_->path("dbxconnections.ini"));
    beforeTheCommand([] {
        const rlimit limit{2048ul << 20, 2048ul << 20};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    start({});
    ASSERT_TRUE(ended(120s)) << "still reading the endless file";
    const QString said = errors();
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(process_.exitCode(), 1) << "not the catch-all's status (134: std::terminate)\n" << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("報表產生失敗。\n"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("bad_alloc"))) << said.toStdString();
    expectNothingLeft();
}

namespace {

enum class Refusal { FullDisk, NoPermission };

struct WriterCase {
    const char* name;
    const char* option;
    const char* file;
    Refusal refusal;
};

std::ostream& operator<<(std::ostream& out, const WriterCase& c) { return out << c.name; }

class BatchWriterRefused : public BatchEndings, public ::testing::WithParamInterface<WriterCase> {};

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}

// Each writer on a small disk the previous target fills, or in a folder that refuses new files
// (the superuser is refused too: the command runs without its power to override file modes).
TEST_P(BatchWriterRefused, TellsTheClerkWithTheFilesNameAndKeepsThePreviousTarget)
{
    const WriterCase& c = GetParam();
    SmallDisk disk(64);
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    const std::string target = disk.filePath(c.file);
    {
        // The previous report takes what the disk has, to the last byte.
        std::ofstream previous(target, std::ios::binary);
        const std::string block(4096, 'p');
        while (previous.write(block.data(), std::streamsize(block.size())) && previous.flush()) {
        }
    }
    const std::string before = fileBytes(target);
    ASSERT_FALSE(before.empty());
    if (c.refusal == Refusal::NoPermission) {
        // Space enough for the new file, in a folder that takes none.
        std::filesystem::resize_file(target, 0);
        std::ofstream(target, std::ios::binary) << "previous report\n";
        ASSERT_EQ(::chmod(disk.path().toLocal8Bit().constData(), 0555), 0);
        beforeTheCommand([] { ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0); });
    }
    const std::string previous = fileBytes(target);
    start({QString::fromLatin1(c.option), QString::fromStdString(target)});
    ASSERT_TRUE(ended(60s)) << "the command did not end";
    const QString said = errors();
    ::chmod(disk.path().toLocal8Bit().constData(), 0777);
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(process_.exitCode(), 1) << said.toStdString();
    const QString firstLine = said.section(u'\n', 0, 0);
    const QString advice = said.section(u'\n', 1, 1);
    if (c.refusal == Refusal::FullDisk) {
        EXPECT_EQ(firstLine, QStringLiteral("無法寫出報表檔案，原有的檔案未被更動。")) << said.toStdString();
        EXPECT_TRUE(advice.startsWith(QStringLiteral("磁碟空間已滿"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("No space left on device"))) << said.toStdString();
    } else {
        EXPECT_EQ(firstLine, QStringLiteral("無法寫出報表：沒有寫入輸出檔的權限。")) << said.toStdString();
        EXPECT_TRUE(advice.startsWith(QStringLiteral("沒有存取檔案的權限"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Permission denied"))) << said.toStdString();
    }
    EXPECT_TRUE(said.contains(QString::fromStdString(target))) << "the file is not named\n" << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("[ERROR]"))) << "the library's own lines\n" << said.toStdString();
    EXPECT_TRUE(fileBytes(target) == previous) << "the previous target changed: " << fileBytes(target).size() << " bytes now, " << previous.size() << " before";
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QString::fromLatin1(c.file)});
    expectNoReportTable();
}

INSTANTIATE_TEST_SUITE_P(
    Writers, BatchWriterRefused,
    ::testing::Values(WriterCase{"CsvOnAFullDisk", "--csv", "report.csv", Refusal::FullDisk},
                      WriterCase{"PdfOnAFullDisk", "--pdf", "report.pdf", Refusal::FullDisk},
                      WriterCase{"WorkbookOnAFullDisk", "--xlsx", "report.xlsx", Refusal::FullDisk},
                      WriterCase{"CsvInAFolderThatRefusesIt", "--csv", "report.csv", Refusal::NoPermission},
                      WriterCase{"PdfInAFolderThatRefusesIt", "--pdf", "report.pdf", Refusal::NoPermission},
                      WriterCase{"WorkbookInAFolderThatRefusesIt", "--xlsx", "report.xlsx", Refusal::NoPermission}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

TEST(HeadlessCommands, NeedNeitherQtWidgetsNorTheXClientLibrary)
{
    if (QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty())
        GTEST_SKIP() << "readelf is not installed (binutils)";
    for (const char* command : {BATCH_REPORT_COMMAND, ADMIN_COMMAND}) {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {"-d", QString::fromLatin1(command)});
        ASSERT_TRUE(readelf.waitForFinished(30000));
        const QString dynamic = QString::fromLatin1(readelf.readAllStandardOutput());
        ASSERT_TRUE(dynamic.contains(QStringLiteral("(NEEDED)"))) << dynamic.toStdString();
        for (const char* library : {"libQt6Widgets", "libxcb"})
            EXPECT_FALSE(dynamic.contains(QLatin1String(library))) << command << " needs " << library << "\n"
                                                                    << dynamic.toStdString();
    }
}
