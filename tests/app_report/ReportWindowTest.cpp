// A long run and the window: the real main window on an X server (Xvfb) in a process of its
// own (report_window_client), pressed and covered through the X server with xdotool, as a
// user and a window manager would. While the run waits inside one statement, the window that
// was unmapped and mapped again (its content gone, as when uncovered) is painted again; a
// click on OK and one on leave made meanwhile do nothing until the run has ended and are then
// handled in order, as before: a second run, then the window closes.

#include "ReportFixture.h"

#include "DbTestSupport.h"
#include "ParameterFile.h"
#include "VirtualDisplay.h"
#include "WaitUntil.h"
#include "WindowFile.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Share of pixels of `after` within a small distance of `before`'s.
double sameShare(const QImage& before, const QImage& after)
{
    if (before.size() != after.size() || before.isNull())
        return 0;
    long long same = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QRgb p = before.pixel(x, y), q = after.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) < 24)
                ++same;
        }
    return double(same) / (double(before.width()) * before.height());
}

TEST(ReportWindowTest, LongRunKeepsTheWindowPaintedAndInputWaitsForItsEnd)
{
    if (const QString tool = VirtualDisplay::missingTool({"Xvfb", "xdotool", "import"}); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    VirtualDisplay display;
    if (!display.ready())
        GTEST_SKIP() << "no X server could be started";

    DbTestEnvironment env;
    const std::string database = env.createDatabase(Engine::Embedded, "window.fdb");
    {
        auto db = env.connect(database, Engine::Embedded);
        createPosTables(*db);
        Fixture shop;
        shop.products = {{"P01", "Pen"}};
        shop.documents = {{false, "S1", "A001", "Shop", QDate(2024, 3, 1), {{"P01", 5.0, 10}}},
                          {true, "R1", "A001", "Shop", QDate(2024, 3, 2), {{"P01", 5.0, 3}}}};
        insertFixture(*db, shop);
        // The run is held by a lock on its table's rows, which only a table of its own can have.
        keepRunsInTablesOfTheirOwn(*db);
    }
    writeParameterFile(env.path("Tarnvik.dat"), "Title");
    const std::string out = env.path("out");
    std::filesystem::create_directories(out);

    // A minimum above every total: each run ends with the no-data message, the window open.
    const int holdMs = 8000;  // long enough for the steps below on a busy machine
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    ASSERT_TRUE(display.start(client, REPORT_WINDOW_CLIENT,
                              {"--exedir", QString::fromStdString(env.dir()), "--out", QString::fromStdString(out),
                               "--hold-ms", QString::number(holdMs), "--from", "2024/01/01", "--to", "2024/12/31",
                               "--min", "1000000"},
                              env.path("home")));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(out + "/window.txt"); }, 30s)) << "the window did not show";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    WindowFile window = readWindowFile(out + "/window.txt");
    const QString id = window.window;
    auto click = [&](const char* button) {
        // Without --sync, which waits for a motion that does not come when the pointer is there.
        return display.runTool("xdotool", {"mousemove", QString::number(window.points[button].x()),
                                           QString::number(window.points[button].y()), "click", "1"});
    };
    const QString before = QString::fromStdString(out + "/before.png");
    const QString after = QString::fromStdString(out + "/after.png");
    ASSERT_TRUE(display.runTool("import", {"-window", id, before}));

    ASSERT_TRUE(click("ok"));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(out + "/blocked"); }, 30s)) << "the run did not reach the merge";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Uncovered: the X server has no copy of the window's content; the program must paint it.
    ASSERT_TRUE(display.runTool("xdotool", {"windowunmap", "--sync", id}));
    ASSERT_TRUE(display.runTool("xdotool", {"windowmap", "--sync", id}));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(display.runTool("import", {"-window", id, after}));
    ASSERT_TRUE(click("ok"));
    ASSERT_TRUE(click("leave"));
    const long long clicked = nowMs();

    ASSERT_TRUE(client.waitForFinished(90000));
    EXPECT_EQ(client.exitCode(), 0);

    std::vector<std::pair<long long, std::string>> log;
    {
        std::ifstream in(out + "/log.txt");
        long long ms = 0;
        std::string what;
        while (in >> ms && std::getline(in, what))
            log.emplace_back(ms, what.substr(1));
    }
    std::ostringstream text;
    std::vector<std::string> events;
    long long released = 0, firstEnd = 0;
    for (const auto& [ms, what] : log) {
        text << ms << " " << what << "\n";
        if (what.rfind("message", 0) == 0)
            continue;
        events.push_back(what);
        if (what == "released")
            released = ms;
        if (what == "end" && !firstEnd)
            firstEnd = ms;
    }
    // The clicks made during the run are handled after it, in order: a second run, then leave.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "released", "end", "start", "end", "closed"})) << text.str();
    EXPECT_LT(clicked, released) << "the clicks were made while the run waited\n" << text.str();
    EXPECT_GE(firstEnd, released) << text.str();

    const QImage beforeImage(before), afterImage(after);
    const double same = sameShare(beforeImage, afterImage);
    QImage black(afterImage.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    const double blank = sameShare(black, afterImage);
    EXPECT_LT(blank, 0.5) << "the uncovered window was painted during the run (share of black pixels: " << blank << ")";
    EXPECT_GT(same, 0.6) << "the uncovered window shows the window (share of pixels as before the run: " << same << ")";
}

}
