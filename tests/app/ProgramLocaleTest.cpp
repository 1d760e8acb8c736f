// The program started without a UTF-8 locale (no LANG, as under some session managers, cron or
// `env -i`), on an X server: its window title reaches the window system intact, in the
// window's WM_NAME as in _NET_WM_NAME, as a window manager or a task bar reads it.

#include "AppTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const QString Title = QStringLiteral("客戶區間商品數量表");

// Runs an X tool on `display` in a UTF-8 locale, so that xprop prints text properties as
// UTF-8; its standard output.
QString tool(const QString& display, const QString& program, const QStringList& args)
{
    QProcess process;
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/bin:/bin");
    environment.insert("DISPLAY", display);
    environment.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(environment);
    process.start(program, args);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class XServer {
public:
    XServer()
    {
        for (int n = 150; n < 250 && display_.isEmpty(); ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")
                || std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            process_.start("Xvfb", {":" + QString::number(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                    "-noreset"});
            if (!process_.waitForStarted(5000))
                return;
            for (int i = 0; i < 100; ++i) {
                if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    display_ = ":" + QString::number(n);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (display_.isEmpty()) {
                process_.kill();
                process_.waitForFinished();
            }
        }
    }
    ~XServer()
    {
        process_.kill();
        process_.waitForFinished();
    }
    const QString& display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

}

TEST(ProgramLocale, TitleReachesTheWindowSystemIntactWithoutALocale)
{
    for (const char* needed : {"Xvfb", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(needed).isEmpty())
            GTEST_SKIP() << needed << " is missing";
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "no X server";

    AppTestDir dir;
    dir.writeDrivers();
    dir.writeConnection(dir.createDatabase("locale.fdb"));
    const std::string program = dir.path("cust_prod");
    std::filesystem::copy_file(std::string(CUSTPROD_EXEDIR) + "/cust_prod", program);

    // Nothing of the test's own locale: what `env -i` leaves.
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/bin:/bin");
    environment.insert("HOME", QString::fromStdString(dir.path("home")));
    environment.insert("DISPLAY", x.display());
    QProcess cust_prod;
    cust_prod.setProcessEnvironment(environment);
    cust_prod.start(QString::fromStdString(program), {});
    ASSERT_TRUE(cust_prod.waitForStarted(10000));

    QString window;
    for (int i = 0; i < 150 && window.isEmpty(); ++i) {
        window = tool(x.display(), "xdotool", {"search", "--onlyvisible", "--class", "cust_prod"}).section('\n', 0, 0);
        if (window.isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const QString names = window.isEmpty() ? QString() : tool(x.display(), "xprop", {"-id", window, "WM_NAME", "_NET_WM_NAME"});
    cust_prod.kill();
    cust_prod.waitForFinished();
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear:\n"
                                   << cust_prod.readAllStandardError().toStdString();
    EXPECT_TRUE(names.contains("_NET_WM_NAME(UTF8_STRING) = \"" + Title + "\"")) << names.toStdString();
    EXPECT_TRUE(names.contains(QRegularExpression("\\bWM_NAME\\([A-Z_]+\\) = \"" + Title + "\""))) << names.toStdString();
}
