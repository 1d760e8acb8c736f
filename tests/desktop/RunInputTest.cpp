// The user's input while a run waits for a statement (RunInput), delivered as the window
// system delivers it: to the top-level window (WindowInput). The statement is a call on the
// worker thread that waits until the run is cancelled, so each test waits for events, not
// for time: a call that nobody cancels would end only after its ten-second limit.

#include "RunInput.h"
#include "StatementWorker.h"
#include "TestQtApp.h"
#include "WindowInput.h"

#include <QEventLoop>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

class RunInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(RunInput::instance(), nullptr);
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(other_ = new QPushButton(QStringLiteral("OK"), &window_));
        layout->addWidget(cancel_ = new QPushButton(QStringLiteral("取消"), &window_));
        QObject::connect(other_, &QPushButton::clicked, [this] { ++otherClicks_; });
        QObject::connect(cancel_, &QPushButton::clicked, [this] { RunInput::instance()->requestCancel(); });
        window_.resize(200, 120);
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    // One run: `during` is done by the user-interface thread while it waits for the call,
    // which ends when the run is cancelled (or after 10 s). True when it was cancelled.
    bool runWaitingForCancel(const std::function<void()>& during)
    {
        std::atomic<bool> cancelled{false};
        {
            const RunInput::Scope scope([&cancelled] { cancelled = true; }, cancel_);
            StatementWorker worker;
            QTimer::singleShot(0, during);
            worker.run([&cancelled] {
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!cancelled && std::chrono::steady_clock::now() < limit)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
        }
        return cancelled;
    }

    // The program's loop at its top, until `done` or 5 s.
    static void topLoopUntil(const std::function<bool()>& done)
    {
        QEventLoop top;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (done())
                top.quit();
        });
        check.start(10);
        QTimer::singleShot(5000, &top, &QEventLoop::quit);
        top.exec();
    }

    QApplication& app_ = testQtApp();  // before the window
    QWidget window_;
    QPushButton* other_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int otherClicks_ = 0;
};

}

TEST_F(RunInputTest, EscapeCancelsTheRunAndAClickMadeMeanwhileIsHandledBackAtTheTop)
{
    int clicksDuringTheRun = -1;
    const bool cancelled = runWaitingForCancel([&] {
        WindowInput::click(other_);
        clicksDuringTheRun = otherClicks_;
        WindowInput::keyClick(Qt::Key_Escape);
    });
    EXPECT_TRUE(cancelled) << "Escape did not cancel the run";
    EXPECT_EQ(clicksDuringTheRun, 0) << "the click acted under the run";
    EXPECT_EQ(otherClicks_, 0);
    topLoopUntil([&] { return otherClicks_ > 0; });
    EXPECT_EQ(otherClicks_, 1) << "the click made during the run was lost";
    EXPECT_FALSE(RunInput::instance()->runInProgress());
}

TEST_F(RunInputTest, TheCancelControlTakesItsClickDuringTheRun)
{
    EXPECT_TRUE(runWaitingForCancel([&] { WindowInput::click(cancel_); })) << "the control's click did not cancel";
}
