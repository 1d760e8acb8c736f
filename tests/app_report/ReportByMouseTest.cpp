// The report run as a clerk drives it: the pointer and the keyboard through the top-level
// windows, in process and in the built program on an X server (its dates, its ending on a
// signal), and the clerk's typed minimum and remark.

#include "ReportRunFixture.h"

#include "DatasetFile.h"
#include "PaintRecorder.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "TbsSkinSpeedButton.h"
#include "TbsSkinScrollBar.h" // before the memo, which holds a pointer to one
#include "TbsSkinMemo.h"
#include "TbsSkinPopupMonthCalendar.h"
#include "TDBMemo.h"
#include "TFrmgetdata.h"
#include "TSpeedButton.h"
#include "TwwDBGrid.h"
#include "VirtualDisplay.h"
#include "WindowInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

namespace {

// A clerk's report by mouse only: both dates picked in their drop-down calendars (year and
// month buttons, a day), both customers picked in the lookup dialog (a row, OK), then OK. The
// pointer goes through the top-level windows as the window system delivers it.
class ReportByMouse : public ReportRunTest {
protected:
    Tfrmcust_prod& shownForm()
    {
        Tfrmcust_prod& form = newForm();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    static QPoint buttonOf(TbsSkinCustomEdit* edit) { return edit->geometryNow().buttonPlace.toQRect().center(); }

    // Drops the calendar down, steps it with its buttons and clicks `day`.
    static void pickDate(TbsSkinDateEdit* edit, int yearSteps, int monthSteps, int day)
    {
        WindowInput::click(edit, buttonOf(edit));
        TbsSkinPopupMonthCalendar* calendar = edit->calendar();
        ASSERT_TRUE(calendar->isVisible());
        for (int i = 0; i < std::abs(yearSteps); ++i)
            WindowInput::click(yearSteps < 0 ? calendar->priorYearButton() : calendar->nextYearButton());
        for (int i = 0; i < std::abs(monthSteps); ++i)
            WindowInput::click(monthSteps < 0 ? calendar->priorMonthButton() : calendar->nextMonthButton());
        ASSERT_TRUE(calendar->isVisible()) << "the calendar stays open while it is stepped";
        QPoint cell;
        for (int y = 0; y < calendar->height() && cell.isNull(); ++y)
            for (int x = 0; x < calendar->width() && cell.isNull(); ++x)
                if (calendar->dayAt(QPoint(x, y)) == day)
                    cell = QPoint(x + 3, y + 3);
        ASSERT_FALSE(cell.isNull());
        WindowInput::click(calendar, cell);
        EXPECT_FALSE(calendar->isVisible());
    }

    // Clicks the button inside `field`; `answer` runs in the lookup dialog's modal loop.
    static void pickCustomer(TbsSkinEdit* field, const std::function<void(TFrmgetdata&)>& answer)
    {
        bool answered = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TFrmgetdata*>(QApplication::activeModalWidget());
            if (!dialog || answered)
                return;
            answered = true;
            answer(*dialog);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        poll.start();
        watchdog.start(20000);
        WindowInput::click(field, buttonOf(field));
        EXPECT_TRUE(answered) << "no lookup dialog";
    }

    static void clickRow(TFrmgetdata& d, int row)
    {
        TwwDBGrid* grid = d.DBGrid1;
        WindowInput::click(grid->viewport(),
                           QPoint(grid->indicatorWidth() + 5,
                                  grid->titleRowHeight() + (row - 1) * grid->dataRowHeight() + grid->dataRowHeight() / 2));
    }

    // The built program, copied beside the test's files (once), started on `display`: true
    // once it runs.
    bool startBuiltProgram(QProcess& program, const VirtualDisplay& display)
    {
        const std::string path = env_->path("cust_prod");
        if (!std::filesystem::exists(path))
            std::filesystem::copy_file(std::string(CUSTPROD_EXEDIR) + "/cust_prod", path);
        return display.start(program, path, {}, env_->path("home"));
    }

    void addCustomers()
    {
        for (const char* id : {"A001", "A002", "B001"})
            db_->execute(std::string("INSERT INTO CUSTOMER VALUES ('") + id + "', 'x')", {});
    }
};

TEST_P(ReportByMouse, AReportFromStartToPreviewCoversExactlyThePickedDaysAndCustomers)
{
    const Fixture fixture = shopFixture();
    insertFixture(*db_, fixture);
    addCustomers();
    Tfrmcust_prod& form = shownForm();
    ASSERT_EQ(form.bsSkinDateEdit1->Text(), "2025/01/10");

    // The edit's button opens and closes the calendar; closed so, it takes no date.
    WindowInput::click(form.bsSkinDateEdit1, buttonOf(form.bsSkinDateEdit1));
    ASSERT_TRUE(form.bsSkinDateEdit1->calendar()->isVisible());
    WindowInput::click(form.bsSkinDateEdit1->calendar()->priorMonthButton());
    WindowInput::click(form.bsSkinDateEdit1, buttonOf(form.bsSkinDateEdit1));
    EXPECT_FALSE(form.bsSkinDateEdit1->calendar()->isVisible());
    EXPECT_EQ(form.bsSkinDateEdit1->Text(), "2025/01/10");
    // A click elsewhere in the window (where the calendar does not lie over it) closes it too,
    // without a date.
    WindowInput::click(form.bsSkinDateEdit1, buttonOf(form.bsSkinDateEdit1));
    ASSERT_TRUE(form.bsSkinDateEdit1->calendar()->isVisible());
    QWidget* panel = form.bsSkinDateEdit1->parentWidget();
    ASSERT_FALSE(form.bsSkinDateEdit1->calendar()->frameGeometry().contains(panel->mapToGlobal(QPoint(10, 10))));
    WindowInput::click(panel, QPoint(10, 10));
    EXPECT_FALSE(form.bsSkinDateEdit1->calendar()->isVisible());
    EXPECT_EQ(form.bsSkinDateEdit1->Text(), "2025/01/10");

    // From 31 March 2024 (the calendar stands on December 2024 after the step above) to
    // 29 June 2024: the documents of 1 March and 30 June lie just outside.
    pickDate(form.bsSkinDateEdit1, -1, 3, 31);
    EXPECT_EQ(form.bsSkinDateEdit1->Text(), "2024/03/31");
    pickDate(form.bsSkinDateEdit2, -1, 5, 29);
    EXPECT_EQ(form.bsSkinDateEdit2->Text(), "2024/06/29");

    pickCustomer(form.CUST1, [](TFrmgetdata& d) {
        clickRow(d, 1);
        WindowInput::click(d.BTCMDOK);
    });
    pickCustomer(form.CUST2, [](TFrmgetdata& d) {
        clickRow(d, 3);
        WindowInput::click(d.BTCMDOK);
    });
    EXPECT_EQ(form.CUST1->Text(), "A001");
    EXPECT_EQ(form.CUST2->Text(), "B001");

    clock_ = clock_.addSecs(1);
    Clock::set(clock_);
    WindowInput::click(form.bsSkinButton1);
    ASSERT_TRUE(shownMessages_.empty()) << lastMessage();
    EXPECT_EQ(previewCalls(), std::vector<std::string>{"ShowForm temp.cds=1 temp2.cds=1 rpttemp.ini=1"});
    std::vector<ReportRow> expected =
        expectedReport(fixture, {QDate(2024, 3, 31), QDate(2024, 6, 29), "A001", "B001", {}});
    ASSERT_FALSE(expected.empty());
    std::vector<ReportRow> actual = reportRowsOfFile(env_->path("temp.cds"));
    blankAmbiguousName(expected);
    blankAmbiguousName(actual);
    EXPECT_EQ(actual, expected) << "actual:\n" << describe(actual) << "expected:\n" << describe(expected);
    const DataRow header = DatasetFile::load(env_->path("temp2.cds")).rows.at(0);
    EXPECT_EQ(header[1].asString(), big5("查詢年月: ") + "2024/03/31\xA1\xE3" "2024/06/29");
}

// OK pressed and dragged off before the release: no report, and the button does not stay
// drawn down, also when the pointer comes back over it and leaves again.
TEST_P(ReportByMouse, OkPressedAndDraggedOffRunsNothingAndComesUp)
{
    insertFixture(*db_, shopFixture());
    Tfrmcust_prod& form = shownForm();
    form.bsSkinDateEdit1->setText("2024/01/01");
    TbsSkinButton* ok = form.bsSkinButton1;
    PaintRecorder screen(ok);
    const QPoint off = form.bsSkinMemo1->mapTo(&form, form.bsSkinMemo1->rect().center());

    WindowInput::move(ok);
    WindowInput::press(ok);
    ASSERT_TRUE(ok->Down());
    const QImage down = screen.lastPainted();
    // The skin's morphing repaints on the next tick of its timer.
    auto drawnDown = [&] {
        QTest::qWait(100);
        return screen.lastPainted() == down;
    };
    WindowInput::move(&form, off);
    EXPECT_FALSE(drawnDown()) << "drawn up while the pointer is off OK";
    WindowInput::move(ok);
    EXPECT_TRUE(drawnDown()) << "drawn down again when it is back";
    WindowInput::move(&form, off);
    WindowInput::release(&form, off);
    WindowInput::move(ok);
    WindowInput::move(&form, off);
    EXPECT_FALSE(drawnDown());
    EXPECT_FALSE(ok->Down());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(shownMessages_.empty()) << lastMessage();
    EXPECT_TRUE(previewCalls().empty());
    EXPECT_FALSE(fileExists(env_->path("temp.cds")));
}


// The built program on an X server, driven by the real pointer (xdotool): both dates picked in
// their calendars, then OK. The positions come from the same window built here.
TEST_P(ReportByMouse, TheBuiltProgramOnAnXServerTakesTheDatesPickedWithThePointer)
{
    if (const QString tool = VirtualDisplay::missingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    const Fixture fixture = shopFixture();
    insertFixture(*db_, fixture);

    // Where to click, relative to the window's top-left corner.
    const QDate today = QDate::currentDate();
    struct DatePick {
        QPoint button, yearButton, monthButton, day;
        int yearSteps, monthSteps;
    };
    auto plan = [&](TbsSkinDateEdit* edit, QDate target) {
        QWidget* window = edit->window();
        DatePick pick;
        pick.button = edit->mapTo(window, buttonOf(edit));
        pick.yearSteps = target.year() - today.year();
        pick.monthSteps = target.month() - today.month();
        edit->ShowCalendar();
        TbsSkinPopupMonthCalendar* calendar = edit->calendar();
        const QPoint origin = edit->mapTo(window, QPoint(0, edit->height()));
        EXPECT_EQ(calendar->pos(), edit->mapToGlobal(QPoint(0, edit->height())));
        pick.yearButton = origin + (pick.yearSteps < 0 ? calendar->priorYearButton() : calendar->nextYearButton())
                                       ->geometry().center();
        pick.monthButton = origin + (pick.monthSteps < 0 ? calendar->priorMonthButton() : calendar->nextMonthButton())
                                        ->geometry().center();
        calendar->setDate(toDateTimeValue(target));
        for (int y = 0; y < calendar->height() && pick.day.isNull(); ++y)
            for (int x = 0; x < calendar->width() && pick.day.isNull(); ++x)
                if (calendar->dayAt(QPoint(x, y)) == target.day())
                    pick.day = origin + QPoint(x + 3, y + 3);
        edit->HideCalendar(false);
        return pick;
    };
    Tfrmcust_prod& form = shownForm();
    const QSize windowSize = form.size();
    const DatePick from = plan(form.bsSkinDateEdit1, QDate(2024, 3, 31));
    const DatePick to = plan(form.bsSkinDateEdit2, QDate(2024, 6, 29));
    const QPoint ok = form.bsSkinButton1->mapTo(&form, form.bsSkinButton1->rect().center());
    // The embedded engine lets one process at a time have the database.
    form_.reset();
    db_.reset();

    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    QProcess program;
    ASSERT_TRUE(startBuiltProgram(program, display));
    const QString window = display.windowOf(program);
    ASSERT_FALSE(window.isEmpty()) << "no window";
    QTest::qWait(500);
    const QRect geometry = display.geometryOf(window);
    const QPoint corner = geometry.topLeft();
    ASSERT_EQ(geometry.size(), windowSize) << "the window as built here";

    for (const DatePick& pick : {from, to}) {
        display.clickAt(corner + pick.button, 200);
        for (int i = 0; i < std::abs(pick.yearSteps); ++i)
            display.clickAt(corner + pick.yearButton, 200);
        for (int i = 0; i < std::abs(pick.monthSteps); ++i)
            display.clickAt(corner + pick.monthButton, 200);
        display.clickAt(corner + pick.day, 200);
    }
    display.clickAt(corner + ok, 200);
    // A successful run closes the window, and the program ends.
    const bool finished = program.state() == QProcess::NotRunning || program.waitForFinished(60000);
    if (!finished)
        program.kill();
    ASSERT_TRUE(finished) << "the window did not close after the report";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    EXPECT_EQ(previewCalls(), std::vector<std::string>{"ShowForm temp.cds=1 temp2.cds=1 rpttemp.ini=1"});
    const DataRow header = DatasetFile::load(env_->path("temp2.cds")).rows.at(0);
    EXPECT_EQ(header[1].asString(), big5("查詢年月: ") + "2024/03/31\xA1\xE3" "2024/06/29");
    std::vector<ReportRow> expected = expectedReport(fixture, {QDate(2024, 3, 31), QDate(2024, 6, 29), "", "", {}});
    ASSERT_FALSE(expected.empty());
    std::vector<ReportRow> actual = reportRowsOfFile(env_->path("temp.cds"));
    blankAmbiguousName(expected);
    blankAmbiguousName(actual);
    EXPECT_EQ(actual, expected) << "actual:\n" << describe(actual) << "expected:\n" << describe(expected);
}

// A session that ends (log-out, kill) ends the built program cleanly whatever window is open:
// each termination signal with the lookup dialog, the date drop-down and a message box open,
// repeated, while a spinning thread keeps one core busy. The database client library's own
// handler used to shut the library down on a thread of its own that raced the program's exit
// (a crash, exit 139, now and then).
TEST_P(ReportByMouse, TheBuiltProgramEndsCleanlyOnEachSignalWhateverWindowIsOpen)
{
    if (const QString tool = VirtualDisplay::missingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    insertFixture(*db_, shopFixture());
    // Where to click, relative to the window's top-left corner.
    Tfrmcust_prod& form = shownForm();
    const QPoint lookupButton = form.CUST1->mapTo(&form, buttonOf(form.CUST1));
    const QPoint dropDownButton = form.bsSkinDateEdit1->mapTo(&form, buttonOf(form.bsSkinDateEdit1));
    // OK with today's dates: the fixture has no sales today, so the no-data box comes up.
    const QPoint ok = form.bsSkinButton1->mapTo(&form, form.bsSkinButton1->rect().center());
    form_.reset();
    db_.reset();

    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";

    std::atomic<bool> spinning{true};
    std::thread busy([&] {
        volatile std::uint64_t n = 0;
        while (spinning.load(std::memory_order_relaxed))
            n = n + 1;
    });
    struct Opener {
        const char* window;
        QPoint click;
    };
    const Opener openers[] = {{"lookup dialog", lookupButton}, {"date drop-down", dropDownButton}, {"message box", ok}};
    for (int round = 0; round < 2; ++round) {
        for (const Opener& opener : openers) {
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
                const std::string what = std::string(opener.window) + ", signal " + std::to_string(signal);
                QProcess program;
                ASSERT_TRUE(startBuiltProgram(program, display)) << what;
                const QString pid = QString::number(program.processId());
                const QString window = display.windowOf(program);
                ASSERT_FALSE(window.isEmpty()) << what << ": no window";
                QTest::qWait(300);
                const QPoint corner = display.geometryOf(window).topLeft();
                display.clickAt(corner + opener.click, 200);
                QTest::qWait(300);
                // The dialog and the box are windows of their own; the drop-down is a pop-up.
                if (std::string(opener.window) != "date drop-down") {
                    const QStringList windows =
                        display.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
                            .split('\n', Qt::SkipEmptyParts);
                    EXPECT_GE(windows.size(), 2) << what << ": the window did not open";
                }
                // A process id of 0 would signal the whole process group of the test.
                const pid_t target = static_cast<pid_t>(program.processId());
                ASSERT_GT(target, 0) << what << ": the program ended before the signal";
                ::kill(target, signal);
                const bool finished = program.waitForFinished(20000);
                if (!finished)
                    program.kill();
                EXPECT_TRUE(finished) << what << ": the program did not end";
                EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << what << ": crashed";
                EXPECT_EQ(program.exitCode(), 0) << what << "\n" << program.readAllStandardError().toStdString();
                program.waitForFinished(5000);
            }
        }
    }
    spinning = false;
    busy.join();
}

// A start that fails shows its box after the client library tried the connection, and so
// after it set up its own signal handlers: a termination signal (a logout) must still end the
// program, with the exit code of a failed start.
TEST_P(ReportByMouse, TheBuiltProgramEndsOnASignalWhileTheStartupFailureBoxIsUp)
{
    if (const QString tool = VirtualDisplay::missingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    db_.reset();
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    // A server that is not there, and, when the loopback server runs, one that refuses the
    // login (the client library has then attached and set up its handlers).
    std::vector<std::pair<int, std::string>> starts{{SIGTERM, "127.0.0.1/1:/nowhere/POSDATA.GDB"}};
    if (const std::optional<TestServer> server = findTestServer())
        starts.push_back({SIGHUP, server->host + ":" + server->dataDir + "/nowhere.fdb"});
    for (const auto& [signal, database] : starts) {
        env_->writeConnection(database, "NO_SUCH_USER", "wrong");
        QProcess program;
        ASSERT_TRUE(startBuiltProgram(program, display));
        ASSERT_FALSE(display.windowOf(program).isEmpty()) << "no box";
        QTest::qWait(300);
        const pid_t target = static_cast<pid_t>(program.processId());
        ASSERT_GT(target, 0) << "the program ended before the signal";
        ::kill(target, signal);
        const bool finished = program.waitForFinished(20000);
        if (!finished)
            program.kill();
        EXPECT_TRUE(finished) << "signal " << signal << ": the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "signal " << signal << ": crashed";
        EXPECT_EQ(program.exitCode(), 1) << program.readAllStandardError().toStdString();
        program.waitForFinished(5000);
    }
}

// What the clerk types and is told, typed as the clerk does: a click into the field, all of
// it selected, then the keys; Chinese text as the input method hands it over.
class ClerkInput : public ReportByMouse {
protected:
    static void typeInto(QWidget* field, const QString& text)
    {
        WindowInput::click(field);
        WindowInput::keyClick(Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            WindowInput::keyClick(Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                WindowInput::keyClick(c.toLatin1());
                continue;
            }
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
        }
    }
    static void typeDigits(TbsSkinDateEdit* edit, const QString& date)
    {
        typeInto(edit->nativeEdit(), QString(date).remove(u'/'));
    }
    void pressOk(Tfrmcust_prod& form)
    {
        clock_ = clock_.addSecs(1);
        Clock::set(clock_);
        shownMessages_.clear();
        WindowInput::click(form.bsSkinButton1);
    }
    static std::string remarkOf(const std::string& headerFile)
    {
        const DataPacket header = DatasetFile::load(headerFile);
        return header.rows.at(0).at(13).isNull() ? std::string("(null)") : header.rows.at(0).at(13).asString();
    }
};

// The minimum is read as a clerk writes an amount, and checked before anything is done: a
// text that is no amount is told at once, naming the field and the text, and changes nothing.
TEST_P(ClerkInput, TheMinimumIsTakenAsAClerkWritesItAndCheckedBeforeAnything)
{
    const Fixture fixture = shopFixture();
    insertFixture(*db_, fixture);
    struct Case {
        QString typed;
        std::optional<double> minimum;  // none: not an amount
    };
    const Case cases[] = {
        {"-1,000", -1000.0}, {"1,000", 1000.0}, {"-250.5", -250.5}, {QStringLiteral("１２"), 12.0}, {" 45 ", 45.0},
        {"abc", {}},        {QStringLiteral("一千"), {}}, {"1,5", {}},        {"1e3", {}},
        {"12,34.5", {}},    {"-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        env_->writeFile("temp.cds", "previous");
        Tfrmcust_prod& form = shownForm();
        typeDigits(form.bsSkinDateEdit1, "2024/01/01");
        typeDigits(form.bsSkinDateEdit2, "2024/12/31");
        typeInto(form.bsSkinEdit1, c.typed);
        ASSERT_EQ(form.bsSkinEdit1->Text(), c.typed);
        pressOk(form);
        if (c.minimum) {
            const std::vector<ReportRow> expected
                = expectedReport(fixture, {QDate(2024, 1, 1), QDate(2024, 12, 31), "", "", c.minimum});
            if (expected.empty()) {
                EXPECT_EQ(shownMessages_, std::vector<QString>{noDataMessage});
                continue;
            }
            ASSERT_TRUE(shownMessages_.empty()) << lastMessage();
            std::vector<ReportRow> rows = reportRowsOfFile(env_->path("temp.cds"));
            std::vector<ReportRow> wanted = expected;
            blankAmbiguousName(rows);
            blankAmbiguousName(wanted);
            EXPECT_EQ(describe(rows), describe(wanted));
            continue;
        }
        ASSERT_EQ(shownMessages_.size(), 1u);
        EXPECT_EQ(lastMessage(), "篩選額度「" + c.typed.toStdString() + "」不是金額。請輸入數字，例如 1000、1,000 或 -250.5.");
        EXPECT_EQ(reportTablesLeft(), 0) << "nothing done in the database";
        EXPECT_TRUE(fileExists(env_->path("temp.cds"))) << "the previous report's files are kept";
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.DBMemo1->isVisible()) << "the window is as it was";
        EXPECT_EQ(form.bsSkinEdit1->Text(), c.typed) << "the text stays for correction";
    }
}

// A run that ends without the preview shows the remark box again with the remark it holds:
// the clerk sees, and can change, what the next report carries.
TEST_P(ClerkInput, TheRemarkBoxComesBackAfterARunWithoutThePreview)
{
    insertFixture(*db_, shopFixture());
    Tfrmcust_prod& form = shownForm();
    typeInto(form.DBMemo1, "first");
    typeDigits(form.bsSkinDateEdit1, "2025/06/01");
    typeDigits(form.bsSkinDateEdit2, "2025/06/30");
    pressOk(form);
    ASSERT_EQ(shownMessages_, std::vector<QString>{noDataMessage});
    ASSERT_TRUE(form.DBMemo1->isVisible()) << "nothing found: the remark box is back";
    EXPECT_EQ(form.DBMemo1->toPlainText(), "first");

    // An error (no parameter file) ends the next run: the box is back again.
    std::filesystem::rename(env_->path("Tarnvik.dat"), env_->path("elsewhere.dat"));
    typeDigits(form.bsSkinDateEdit1, "2024/01/01");
    typeDigits(form.bsSkinDateEdit2, "2024/12/31");
    pressOk(form);
    ASSERT_EQ(shownMessages_.size(), 1u);
    ASSERT_TRUE(form.DBMemo1->isVisible()) << "an error: the remark box is back";
    std::filesystem::rename(env_->path("elsewhere.dat"), env_->path("Tarnvik.dat"));

    WindowInput::click(form.DBMemo1);
    WindowInput::keyClick(Qt::Key_End, Qt::ControlModifier);
    WindowInput::keyClicks(" more");
    pressOk(form);
    ASSERT_TRUE(shownMessages_.empty()) << lastMessage();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(remarkOf(env_->path("temp2.cds")), "first more");
}

INSTANTIATE_TEST_SUITE_P(Embedded, ClerkInput, ::testing::Values(Engine::Embedded),
                         [](const auto& info) { return std::string(engineName(info.param)); });

INSTANTIATE_TEST_SUITE_P(Embedded, ReportByMouse, ::testing::Values(Engine::Embedded),
                         [](const auto& info) { return std::string(engineName(info.param)); });

}
