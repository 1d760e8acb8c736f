// The real main window's frame used as a user uses it, every event delivered to the window
// (the frame's FrameInput.h): the system menu opened and closed five times by each way a
// menu closes, and a caption button pressed, dragged off and released outside.

#include "MainWindowSuite.h"

#include "../skinframe/SystemMenuJourney.h"
#include "TbsSkinButtonObject.h"
#include "TbsSkinEdit.h"
#include "TbsSkinFrame.h"
#include "Tfrmcust_prod.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace frameinput;

// Each test gets a new main window, shown and active, whose frame counts its skin menu's open and
// close notifications; the tests compare those counts before and after each step.
class MainWindowFrame : public MainWindowSuite {
protected:
    static void SetUpTestSuite()
    {
        MainWindowSuite::SetUpTestSuite();
        // Made once for the whole suite and shared by every test's window.
        database_ = fixture_->createDatabase("frame.fdb");
    }
    void SetUp() override
    {
        QCursor::setPos(1000, 760);
        newWindowOn(database_);
        frame_ = window_->findChild<TbsSkinFrame*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(frame_, nullptr);
        frame_->setCursorProbe(cursorProbe(window_.get()));
        // Incremented once per notification, so the test can check that one open or close produced
        // exactly one event.
        frame_->OnSkinMenuOpen = [this](QObject*) { ++openEvents_; };
        frame_->OnSkinMenuClose = [this](QObject*) { ++closeEvents_; };
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        // Focus starts in CUST1, so the end of the menu test can show that typing still reaches
        // it.
        window_->CUST1->nativeEdit()->setFocus();
        enter(window_.get());
    }
    // Closes any skin menu that a failed assertion left open.
    void TearDown() override { frame_->skinMenu()->CloseAll(); }

    TbsSkinFrame* frame_ = nullptr;
    int openEvents_ = 0, closeEvents_ = 0;
};

}

TEST_F(MainWindowFrame, SystemMenuClosedEveryWayFiveTimesReleasesTheButtonAndEndsMenuMode)
{
    ASSERT_TRUE(frame_->IsSkinned());
    auto* sysButton = dynamic_cast<TbsSkinButtonObject*>(frame_->objectByName("sysmenubutton"));
    ASSERT_NE(sysButton, nullptr);
    const SystemMenuJourney journey{window_.get(), frame_};
    // The lambda runs once for each pair of opener and closing way, five rounds each.
    forEveryOpenerAndWay([&](Opener opener, CloseBy way) {
        for (int round = 1; round <= 5; ++round) {
            SCOPED_TRACE(round);
            const int opened = openEvents_, closed = closeEvents_;
            // Read before each round, because a command chosen from the menu toggles roll-up, and
            // the expectation depends on the previous state.
            const bool rolledUp = frame_->RolledUp();
            journey.open(opener);
            ASSERT_TRUE(frame_->skinMenu()->Visible());
            EXPECT_EQ(openEvents_, opened + 1);
            EXPECT_EQ(sysButton->Pressed(), opener == Opener::SystemMenuButton);
            ASSERT_TRUE(journey.close(way));
            EXPECT_FALSE(frame_->skinMenu()->Visible());
            EXPECT_FALSE(frame_->inMenuMode());
            EXPECT_FALSE(sysButton->Pressed());
            EXPECT_EQ(closeEvents_, closed + 1);
            // Only the two command ways toggle roll-up. If the window is not rolled up before,
            // CommandChosen expects rolled up after, while Esc expects no change.
            const bool commandRan = way == CloseBy::CommandChosen || way == CloseBy::CommandKey;
            EXPECT_EQ(frame_->RolledUp(), commandRan ? !rolledUp : rolledUp);
            // A failed ASSERT inside the lambda leaves only the lambda, so the rounds and the test
            // stop here by hand.
            if (HasFatalFailure())
                return;
        }
        // Five toggles leave the window rolled up, so it is unrolled before the next pair starts.
        if (frame_->RolledUp())
            frame_->SetRolledUp(false);
    });
    if (HasFatalFailure())
        return;
    // The keyboard is the window's again: typing reaches the customer code.
    window_->CUST1->nativeEdit()->setFocus();
    // CUST1 was empty, so a single key gives exactly "7".
    key(window_.get(), '7');
    EXPECT_EQ(window_->CUST1->Text(), QStringLiteral("7"));
}

TEST_F(MainWindowFrame, CaptionButtonsHoverPressDragOffAndReleaseOutside)
{
    for (const char* name : {"maxbutton", "rollupbutton", "closebutton"}) {
        SCOPED_TRACE(name);
        auto* button = dynamic_cast<TbsSkinButtonObject*>(frame_->objectByName(name));
        ASSERT_NE(button, nullptr);
        const QPoint centre = button->ObjectRect.toQRect().center();
        move(window_.get(), centre);
        EXPECT_TRUE(button->MouseIn);
        press(window_.get(), centre);
        EXPECT_TRUE(button->Pressed());
        move(window_.get(), window_->contentsRect().center());
        EXPECT_FALSE(button->MouseIn);
        // Released at (-40, -40), outside the window: the drag-off must cancel the click, so the
        // state stays normal, the window is not rolled up and it is still shown.
        release(window_.get(), QPoint(-40, -40));
        EXPECT_FALSE(button->Pressed());
        EXPECT_EQ(frame_->FrameState(), TbsFrameState::Normal);
        EXPECT_FALSE(frame_->RolledUp());
        EXPECT_TRUE(window_->isVisible());
    }
    // Clicked where it is, the maximize button maximizes and restores.
    const QPoint max = frame_->objectByName("maxbutton")->ObjectRect.toQRect().center();
    move(window_.get(), max);
    click(window_.get(), max);
    EXPECT_EQ(frame_->FrameState(), TbsFrameState::Maximized);
    // Read again, because maximizing moves the button to the new caption's right edge.
    const QPoint restore = frame_->objectByName("maxbutton")->ObjectRect.toQRect().center();
    move(window_.get(), restore);
    click(window_.get(), restore);
    EXPECT_EQ(frame_->FrameState(), TbsFrameState::Normal);
}
