// A run stopped while it is in progress, as the clerk and the system stop it: Escape, the
// cancel control, the window's close box (WM_DELETE_WINDOW, as a window manager sends it),
// and TERM, INT and HUP, while the run's check of its connection meets a server that does not
// answer, while a statement of the run waits at the server (the return merge or the minimum,
// held by another attachment's lock), while the server sorts the rows of a large result for
// their fetch or sends them (a cancel it does not look at: the attachment is cut), while
// the hand-off files are written (no statement to stop: the stop is acted on right after
// them, and they go), and while the run's own modal window is open (the message that
// nothing was found, the preview, and the preview's print dialog or save dialog of an export).
//
// The main window runs on an X server of the test's own with the program's own ways out
// (report_cancel_client); the keys and clicks come through the X server (xdotool).
//
// A cancel keeps the window and says so in one line; a close or a signal ends the program
// within 5 s with status 0, having ended its own main loop (not the last-resort exit); either
// way no report table is left, and the process does not grow while it ends.

#include "ProgramOnXFixture.h"
#include "ReportFixture.h"
#include "WaitUntil.h"
#include "WindowFile.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Resident memory of a process in kilobytes; 0 once it is gone.
long residentKb(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

enum class Stop { Escape, Control, Close, Term, Int, Hup };
enum class During { ConnectionCheck, Fill, Merge, Minimum, Fetch, HandoffFiles, NothingFoundBox, Preview, PrintDialog, SaveDialog };

struct Case {
    const char* name;
    During during;
    Stop stop;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

bool endsTheProgram(Stop stop) { return stop != Stop::Escape && stop != Stop::Control; }

class ReportCancel : public ProgramOnXFixture, public ::testing::WithParamInterface<Case> {
protected:
    ReportCancel() : ProgramOnXFixture("cancel.fdb") {}

    void SetUp() override
    {
        ProgramOnXFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Fixture shop;
        shop.products = {{"P01", std::string("Pen")}};
        const QDate today = QDate::currentDate();
        // B001 buys for 1, under the minimum step's 10: its delete meets the lock.
        shop.documents = {{false, "S1", std::string("A001"), std::string("Shop"), today, {{"P01", 5.0, 10}}},
                          {false, "S2", std::string("B001"), std::string("Small"), today, {{"P01", 1.0, 1}}},
                          {true, "R1", std::string("A001"), std::string("Shop"), today, {{"P01", 5.0, 2}}}};
        insertFixture(*db_, shop);
        // The holds lock the rows of the run's table from another attachment: only a table of
        // the run's own can be locked so (the shared table's rows are the run's attachment's
        // alone).
        keepRunsInTablesOfTheirOwn(*db_);

        installThePreviewAndParameters();
        out_ = env_->path("out");
        std::filesystem::create_directories(out_);
    }

    void start(const QString& hold, const QString& minimum, bool answerBoxes, const QString& slow = {})
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        client_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const std::string program = copyIntoTheProgramsDirectory(REPORT_CANCEL_CLIENT, "report_cancel_client");
        ASSERT_TRUE(display_->start(client_, program,
                                    {"--exedir", QString::fromStdString(env_->dir()), "--out", QString::fromStdString(out_),
                                     "--hold", hold, "--from", today, "--to", today, "--min", minimum, "--answer-boxes",
                                     answerBoxes ? "yes" : "no", "--slow", slow},
                                    env_->path("home")));
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(out_ + "/window.txt"); }, 30s)) << "no window";
        const WindowFile window = readWindowFile(out_ + "/window.txt");
        window_ = window.window;
        points_ = window.points;
    }

    std::string log() const { return fileText(out_ + "/log.txt"); }

    // The hand-off files in the work directory (the program's directory), hidden ones too.
    std::vector<std::string> handoffFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(env_->dir())) {
            const std::string name = entry.path().filename().string();
            if (name.find("temp") != std::string::npos && name.find(".cds") != std::string::npos)
                names.push_back(name);
            if (name == "rpttemp.ini")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The report tables the database holds.
    std::vector<std::string> reportTables()
    {
        const DataPacket rows = db_->query(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TMP'", {});
        std::vector<std::string> names;
        for (const DataRow& row : rows.rows)
            names.push_back(row[0].asString());
        return names;
    }

    void stop(Stop how)
    {
        switch (how) {
        case Stop::Escape:
            display_->xdotool({"key", "Escape"});
            break;
        case Stop::Control:
            display_->clickAt(points_["cancel"]);
            break;
        case Stop::Close:
            display_->requestClose(window_);
            break;
        case Stop::Term:
            ::kill(static_cast<pid_t>(client_.processId()), SIGTERM);
            break;
        case Stop::Int:
            ::kill(static_cast<pid_t>(client_.processId()), SIGINT);
            break;
        case Stop::Hup:
            ::kill(static_cast<pid_t>(client_.processId()), SIGHUP);
            break;
        }
    }

    std::string out_;
    // The program here is the window client.
    QProcess& client_ = program_;
    QString window_;
    std::map<std::string, QPoint> points_;
};

}

TEST_P(ReportCancel, TheRunStopsWithNothingLeft)
{
    const Case& c = GetParam();
    const bool held = c.during == During::Merge || c.during == During::Minimum;
    // A minimum that removes one customer of two makes the run's minimum step change a row;
    // one above every amount leaves nothing to report.
    const QString minimum = c.during == During::Minimum ? "10" : c.during == During::NothingFoundBox ? "1000000" : "";
    const bool files = c.during == During::HandoffFiles;
    // The previous run's hand-off files: the run deletes them as its first step.
    std::ofstream(env_->path("temp.cds")) << "previous";
    std::ofstream(env_->path("temp2.cds")) << "previous";
    const bool check = c.during == During::ConnectionCheck;
    if (check)
        connectThroughARelay();
    // The fill and the fetch last as long as the shop's lines make them: 600,000 lines of one
    // customer and product at as many prices give a fill of some seconds (about 3.5 s here,
    // unhindered), well past the second a cancel may take. Before the fetch's first row the
    // server groups and sorts the result's rows, and does not look at a cancel meanwhile:
    // 1,500,000 lines make that last about 2.5 s, past the second, unhindered too.
    const bool big = c.during == During::Fill || c.during == During::Fetch;
    if (big)
        db_->execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < "
                         + std::string(c.during == During::Fetch ? "1500000" : "600000")
                         + ") DO BEGIN INSERT INTO SAL_SUB VALUES ('S1', 'P01', :I + 100, 1); I = I + 1; END END",
                     {});
    start(held ? (c.during == During::Merge ? "merge" : "minimum") : "none", minimum, held || files || big || check,
          files ? "files" : "");
    if (HasFatalFailure())
        return;
    long long packets = 0;
    if (check) {
        // The server stops answering: what the program sends from now on is held for a minute.
        ASSERT_TRUE(relay_->connectionsAccepted() > 0) << "the program does not go through the relay";
        relay_->setHold(60s);
        packets = relay_->clientPackets();
    }
    display_->clickAt(points_["ok"]);
    if (check) {
        ASSERT_TRUE(waitUntil([&] { return relay_->clientPackets() > packets; }, 30s))
            << "the run did not check its connection\n" << log();
        QTest::qWait(300);
        EXPECT_EQ(log().find(" phase "), std::string::npos) << "the run went past its check\n" << log();
    } else if (big) {
        const std::string phase = c.during == During::Fill ? " phase fill " : " phase fetch ";
        ASSERT_TRUE(waitUntil([&] { return log().find(phase) != std::string::npos; }, 60s))
            << "the run did not reach" << phase << "\n" << log();
        QTest::qWait(200);  // the statement at the server, or rows coming in
    } else if (files) {
        // Asked for at once: the files take 800 ms from here.
        ASSERT_TRUE(waitUntil([&] { return log().find(" phase files ") != std::string::npos; }, 30s))
            << "the run did not reach its files\n" << log();
    } else if (held) {
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(out_ + "/held"); }, 30s))
            << "the run did not reach the held statement\n" << log();
        QTest::qWait(300);  // the statement is at the server, waiting for the lock
    } else {
        ASSERT_TRUE(waitUntil([&] { return display_->windowsOf(client_).size() == 2; }, 30s))
            << "no " << (c.during == During::NothingFoundBox ? "message box" : "preview") << "\n" << log();
        QTest::qWait(500);
        // The preview itself, not a box saying it could not be shown.
        if (c.during != During::NothingFoundBox) {
            ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(out_ + "/preview.txt"); }, 10s))
                << "no buttons of the preview\n" << log();
        }
        if (c.during == During::PrintDialog || c.during == During::SaveDialog) {
            std::istringstream in(fileText(out_ + "/preview.txt"));
            std::map<std::string, QPoint> buttons;
            std::string key;
            int x = 0, y = 0;
            while (in >> key >> x >> y)
                buttons[key] = QPoint(x, y);
            const std::string button = c.during == During::PrintDialog ? "print" : "export-csv";
            ASSERT_TRUE(buttons.count(button)) << "no " << button << " button in the preview";
            display_->clickAt(buttons[button]);
            ASSERT_TRUE(waitUntil([&] { return display_->windowsOf(client_).size() == 3; }, 30s))
                << "the dialog did not open\n" << log();
            QTest::qWait(500);
        }
    }
    const long before = residentKb(client_.processId());
    const auto asked = Clock::now();
    stop(c.stop);

    if (endsTheProgram(c.stop)) {
        long peak = before;
        const bool ended = waitUntil(
            [&] {
                peak = std::max(peak, residentKb(client_.processId()));
                return client_.state() == QProcess::NotRunning;
            },
            5s);
        ASSERT_TRUE(ended) << "still running 5 s after the request\n" << log();
        EXPECT_EQ(client_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(client_.exitCode(), 0);
        EXPECT_NE(log().find(" exit 0\n"), std::string::npos) << "the program did not end its own loop\n" << log();
        EXPECT_LT(peak - before, 64 * 1024) << "grew from " << before << " kB to " << peak << " kB while ending";
    } else {
        ASSERT_TRUE(waitUntil([&] { return log().find("message 已取消報表。") != std::string::npos; }, 5s))
            << "no word of the cancel\n" << log();
        EXPECT_LT(Clock::now() - asked, 1500ms) << "the cancel took more than a second\n" << log();
        EXPECT_EQ(client_.state(), QProcess::Running) << "the window went with the cancel";
        EXPECT_EQ(log().find("message 查無"), std::string::npos) << log();
    }
    EXPECT_EQ(reportTables(), std::vector<std::string>{}) << log();
    if (check) {
        // The run never reached its first step: the previous hand-off files are as they were.
        EXPECT_EQ(fileText(env_->path("temp.cds")), "previous");
        EXPECT_EQ(fileText(env_->path("temp2.cds")), "previous");
    }
    if (big) {
        // Stopped in its phase, not after it: the step that follows never began, and nothing of
        // the result, whole or hidden, is left.
        const std::string next = c.during == During::Fill ? " phase index " : " phase files ";
        EXPECT_EQ(log().find(next), std::string::npos) << "the run went past the phase\n" << log();
        std::vector<std::string> left = handoffFiles();
        left.erase(std::remove(left.begin(), left.end(), "rpttemp.ini"), left.end());
        EXPECT_EQ(left, std::vector<std::string>{}) << log();
    }
    if (files) {
        EXPECT_EQ(log().find(" phase preview"), std::string::npos) << "the preview came after the stop\n" << log();
        // The run's first step deleted the previous files; those it wrote are deleted again.
        // rpttemp.ini says where the files would be, and holds nothing of the report.
        std::vector<std::string> left = handoffFiles();
        left.erase(std::remove(left.begin(), left.end(), "rpttemp.ini"), left.end());
        EXPECT_EQ(left, std::vector<std::string>{}) << log();
    }
    if (client_.state() == QProcess::Running) {
        display_->requestClose(window_);
        EXPECT_TRUE(client_.waitForFinished(10000)) << "the window did not close after the cancel";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReportCancel,
    ::testing::Values(Case{"TermDuringTheConnectionCheck", During::ConnectionCheck, Stop::Term},
                      Case{"HupDuringTheConnectionCheck", During::ConnectionCheck, Stop::Hup},
                      Case{"EscapeDuringTheConnectionCheck", During::ConnectionCheck, Stop::Escape},
                      Case{"EscapeDuringTheFill", During::Fill, Stop::Escape},
                      Case{"TermDuringTheFill", During::Fill, Stop::Term},
                      Case{"EscapeDuringTheMerge", During::Merge, Stop::Escape},
                      Case{"CancelControlDuringTheMinimum", During::Minimum, Stop::Control},
                      Case{"CloseBoxDuringTheMerge", During::Merge, Stop::Close},
                      Case{"TermDuringTheMinimum", During::Minimum, Stop::Term},
                      Case{"IntDuringTheMerge", During::Merge, Stop::Int},
                      Case{"HupDuringTheMerge", During::Merge, Stop::Hup},
                      Case{"CancelControlDuringTheFetch", During::Fetch, Stop::Control},
                      Case{"IntDuringTheFetch", During::Fetch, Stop::Int},
                      Case{"EscapeWhileTheHandoffFilesAreWritten", During::HandoffFiles, Stop::Escape},
                      Case{"CancelControlWhileTheHandoffFilesAreWritten", During::HandoffFiles, Stop::Control},
                      Case{"TermWhileTheHandoffFilesAreWritten", During::HandoffFiles, Stop::Term},
                      Case{"TermWithTheNothingFoundBoxOpen", During::NothingFoundBox, Stop::Term},
                      Case{"TermWithThePreviewOpen", During::Preview, Stop::Term},
                      Case{"CloseBoxBehindThePreview", During::Preview, Stop::Close},
                      Case{"TermWithThePrintDialogOpen", During::PrintDialog, Stop::Term},
                      Case{"HupWithThePrintDialogOpen", During::PrintDialog, Stop::Hup},
                      Case{"TermWithTheSaveDialogOfAnExportOpen", During::SaveDialog, Stop::Term},
                      Case{"IntWithTheSaveDialogOfAnExportOpen", During::SaveDialog, Stop::Int}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
