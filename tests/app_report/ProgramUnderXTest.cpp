// The built program on an X server of the test's own, as a clerk uses it, with the keyboard,
// the pointer (xdotool) and the window system's close request.
//
// The close: the window system asks the main window to close (WM_DELETE_WINDOW, what a window
// manager sends for the close box or Alt+F4) while a statement of the run is out at the
// server, in runs that would have ended each of their three ways: the preview, the message
// that nothing was found, an error. The close cancels the run and ends the program: neither
// the preview nor a message box comes, the program ends with 0 within 5 s, and the report
// table is gone (but for the run whose connection was cut: nothing can drop it then).
//
// The program reaches a Firebird server (scripts/firebird-server.sh start) through a loopback
// relay that can hold every packet for a while, so that the test knows a statement is out when
// it asks for the close, and that can cut the connection (the error).

#include "ProgramOnXFixture.h"
#include "ReportFixture.h"

#include "TbsSkinButton.h"
#include "TbsSkinEdit.h"
#include "Tfrmcust_prod.h"
#include "WaitUntil.h"

#include <QTest>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A copy of the built program in an executable's directory of its own, with the real preview
// plug-in and template, reaching the test server through the relay.
class ProgramUnderX : public ProgramOnXFixture {
protected:
    ProgramUnderX() : ProgramOnXFixture("close.fdb") {}

    void SetUp() override
    {
        ProgramOnXFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connectThroughARelay();
        copyIntoTheProgramsDirectory(std::string(CUSTPROD_EXEDIR) + "/cust_prod", "cust_prod");
        installThePreviewAndParameters();

        // Where the controls are in the window, from the same window built here.
        Tfrmcust_prod form;
        form.show();
        ok_ = form.bsSkinButton1->mapTo(&form, form.bsSkinButton1->rect().center());
        cust2_ = form.CUST2->mapTo(&form, QPoint(10, form.CUST2->height() / 2));
    }

    // Starts the program and waits for its window.
    void start()
    {
        ASSERT_TRUE(display_->start(program_, env_->path("cust_prod"), {}, env_->path("home")));
        ASSERT_TRUE(waitUntil([&] { return display_->windowsOf(program_).size() == 1; }, 30s)) << "no window";
        window_ = display_->windowsOf(program_).front();
        QTest::qWait(300);
    }

    // OK, and the close asked for while the run's packet number `packet` is out at the server
    // (the first one asks whether the connection is still there).
    void okThenCloseDuringAStatement(int packet)
    {
        relay_->setHold(1000ms);
        const long long before = relay_->clientPackets();
        display_->clickAt(display_->geometryOf(window_).topLeft() + ok_);
        ASSERT_TRUE(waitUntil([&] { return relay_->clientPackets() >= before + packet; }, 30s)) << "the run sent nothing";
        QTest::qWait(300);
        display_->requestClose(window_);
        QTest::qWait(300);
    }

    // The window that is not the main window, once it shows.
    QString otherWindow(std::chrono::milliseconds limit)
    {
        QString found;
        waitUntil(
            [&] {
                for (const QString& w : display_->windowsOf(program_))
                    if (w != window_)
                        found = w;
                return !found.isEmpty() || program_.state() == QProcess::NotRunning;
            },
            limit);
        return found;
    }

    bool mainWindowShown() { return display_->windowsOf(program_).contains(window_); }

    // The run is cancelled and the program ends, without the box or the preview it was on its
    // way to.
    void expectTheProgramToEndWithout(const QString& what, bool tableDropped = true)
    {
        const auto asked = std::chrono::steady_clock::now();
        QString shown;
        const bool ended = waitUntil(
            [&] {
                for (const QString& w : display_->windowsOf(program_))
                    if (w != window_)
                        shown = w;
                return program_.state() == QProcess::NotRunning;
            },
            10s);
        ASSERT_TRUE(ended) << "the close asked for during the run did not end the program\n"
                           << program_.readAllStandardError().toStdString();
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
        EXPECT_TRUE(shown.isEmpty()) << "the " << what.toStdString() << " came after the close";
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << program_.readAllStandardError().toStdString();
        EXPECT_EQ(program_.exitCode(), 0) << program_.readAllStandardError().toStdString();
        if (tableDropped) {
            const DataPacket tables = db_->query(
                "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TMP'", {});
            EXPECT_TRUE(tables.rows.empty()) << tables.rows.size() << " report tables left";
        }
    }

    QPoint ok_, cust2_;
    QString window_;
};

Fixture salesOfToday()
{
    Fixture shop;
    shop.products = {{"P01", std::string("Pen")}};
    shop.documents = {{false, "S1", std::string("A001"), std::string("Shop"), QDate::currentDate(), {{"P01", 5.0, 10}}}};
    return shop;
}

}

TEST_F(ProgramUnderX, ACloseDuringARunThatWouldEndInThePreviewCancelsItAndEnds)
{
    insertFixture(*db_, salesOfToday());
    start();
    okThenCloseDuringAStatement(3);
    relay_->setHold(0ms);
    expectTheProgramToEndWithout(QStringLiteral("preview"));
}

TEST_F(ProgramUnderX, ACloseDuringARunThatWouldFindNothingCancelsItAndEnds)
{
    start();  // no sales at all
    okThenCloseDuringAStatement(3);
    relay_->setHold(0ms);
    expectTheProgramToEndWithout(QStringLiteral("message that nothing was found"));
}

TEST_F(ProgramUnderX, ACloseDuringARunThatFailsEndsWithoutTheError)
{
    insertFixture(*db_, salesOfToday());
    start();
    // Past the question whether the connection is still there, which would open it again.
    okThenCloseDuringAStatement(3);
    relay_->setHold(0ms);
    relay_->cutAll();  // the statement out at the server fails: the connection is gone
    expectTheProgramToEndWithout(QStringLiteral("error message"), false);
}

// As the clerk does it: Tab into the first date edit (its text selected), type 20251301 over
// the date, click OK. The run stops before anything is done, with one message
// naming the text; the window stays, and closes when asked.
TEST_F(ProgramUnderX, OkWithADateEditHoldingNoDateRunsNothing)
{
    insertFixture(*db_, salesOfToday());
    start();
    const QPoint corner = display_->geometryOf(window_).topLeft();
    // A click in the last customer code; Tab then enters the first date edit.
    display_->clickAt(corner + cust2_);
    QTest::qWait(300);
    display_->xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    display_->xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("20251301")});
    const long long before = relay_->clientPackets();
    display_->clickAt(corner + ok_);

    const QString box = otherWindow(20s);
    ASSERT_FALSE(box.isEmpty()) << "no message\n" << program_.readAllStandardError().toStdString();
    QTest::qWait(500);
    display_->requestClose(box);
    ASSERT_TRUE(waitUntil([&] { return !display_->windowsOf(program_).contains(box); }, 10s));
    QTest::qWait(500);
    EXPECT_EQ(relay_->clientPackets(), before) << "nothing was asked of the database";
    EXPECT_TRUE(mainWindowShown());

    display_->requestClose(window_);
    ASSERT_TRUE(program_.waitForFinished(30000));
    EXPECT_EQ(program_.exitCode(), 0);
    const QString errors = QString::fromUtf8(program_.readAllStandardError());
    EXPECT_EQ(errors.count(QStringLiteral("is not a valid date")), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("EConvertError: '2025/13/01' is not a valid date."))) << errors.toStdString();
}
