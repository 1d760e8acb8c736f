// The system menu and the caption buttons used the way a user uses them, with every event
// delivered to the top-level window (FrameInput.h): the menu opened by the system-menu
// button or a right click on the caption and closed, five times over, by each way a menu
// closes. Two forms: one with a skin-message receiver of its own registered before the
// frame's (as the main window has) and the focus on a child edit, and one with neither (as
// the skin viewer's window).
#include "FrameInput.h"
#include "SystemMenuJourney.h"
#include "SkinFixtures.h"
#include "SkinMessages.h"
#include "SkinObjectData.h"
#include "TbsSkinButtonObject.h"
#include "TbsSkinForms.h"
#include "TbsSkinFrame.h"
#include "TbsSkinMenu.h"
#include "TbsSkinMenuItem.h"
#include "TbsSkinPopupWindow.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace frameinput;

// Upper bound in milliseconds for each qWaitFor; a wait returns as soon as its condition holds, so
// this only limits how long a failing check takes.
constexpr int kTimeout = 20000;

// A top-level window that the frame is built on, and optionally a skin-message receiver that
// counts the close-menu messages sent to it.
class Form : public QWidget, public TComponent, public ISkinMessageTarget {
public:
    explicit Form(bool ownReceiver) : QWidget(nullptr), TComponent(nullptr)
    {
        // Form is declared before the fixture's frame, so this runs before the frame is
        // constructed and the form's own receiver is added first.
        if (ownReceiver)
            TbsSkinForms::add(this, this);
    }
    ~Form() override { TbsSkinForms::remove(this); }
    void skinMessage(int message, TbsSkinData*, int) override
    {
        // Only WM_CLOSESKINMENU is counted; each closing of the menu should add exactly one on a
        // main-window-like form.
        if (message == WM_CLOSESKINMENU)
            ++closeMessages;
    }
    int closeMessages = 0;
};

struct FormKind {
    // The name is passed to skins::load; SetUp tests only its first character, so an empty string
    // loads nothing and leaves the default frame.
    const char* skin; // "" for the plain default frame
    bool mainWindowLike;
};

struct MenuJourney : ::testing::TestWithParam<FormKind> {
    Form form{GetParam().mainWindowLike};
    TbsSkinFrame* frame = new TbsSkinFrame(&form, &form);
    QLineEdit* edit = nullptr;
    // Bumped by the frame's open and close callbacks; the tests compare them before and after a
    // step rather than against fixed totals.
    int openEvents = 0, closeEvents = 0;

    void SetUp() override
    {
        // Parks the real pointer at the work area's bottom-right, outside the form (100..399,
        // 100..319), so it hovers nothing while the test sends its own events.
        QCursor::setPos(990, 690);
        // The same 1000x700 work area whatever the flag, so where the menu is placed does not
        // depend on the test machine's screen.
        frame->setWorkAreaProvider([](bool) { return QRect(0, 0, 1000, 700); });
        frame->setCursorProbe(cursorProbe(&form));
        frame->OnSkinMenuOpen = [this](QObject*) { ++openEvents; };
        frame->OnSkinMenuClose = [this](QObject*) { ++closeEvents; };
        form.setGeometry(100, 100, 300, 220);
        if (*GetParam().skin)
            frame->setSkinData(skins::load(&form, GetParam().skin));
        if (GetParam().mainWindowLike) {
            edit = new QLineEdit(&form);
            edit->setGeometry(form.contentsRect().left() + 10, form.contentsRect().top() + 10, 100, 20);
        }
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The focus is settled before the frame is rebuilt and entered, so the key typed at the
        // end of the first test goes to the edit.
        if (edit) {
            edit->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, kTimeout));
        }
        frame->RebuildFrame(); // the plain frame makes its default buttons on its first paint
        enter(&form);
    }
    // Closes any menu a failed check left open so its popup windows do not outlive the test.
    void TearDown() override { frame->skinMenu()->CloseAll(); }

    TbsSkinMenu& menu() { return *frame->skinMenu(); }
    TbsSkinButtonObject* sysButton() { return dynamic_cast<TbsSkinButtonObject*>(frame->objectByName("sysmenubutton")); }
    QPoint centreOf(const char* name) { return frame->objectByName(name)->ObjectRect.toQRect().center(); }
};

TEST_P(MenuJourney, EveryWayOfClosingEndsMenuModeAndTellsFrameAndForm)
{
    forEveryOpenerAndWay([&](Opener opener, CloseBy way) {
        for (int round = 1; round <= 5; ++round) {
            SCOPED_TRACE(round);
            // Snapshots taken each round so that every round must add exactly one open event, one
            // close event and, where counted, one message.
            const int opened = openEvents, closed = closeEvents, messages = form.closeMessages;
            // Kept because a command toggles the roll-up: it rolls the window up, or puts it back
            // when it is already rolled up.
            const bool rolledUp = frame->RolledUp();
            const SystemMenuJourney journey{&form, frame};
            journey.open(opener);
            ASSERT_TRUE(menu().Visible());
            EXPECT_TRUE(frame->inMenuMode());
            EXPECT_EQ(openEvents, opened + 1);
            // Only the button opener leaves the system-menu button pressed while the menu is
            // shown; a right click on the caption does not press it.
            EXPECT_EQ(sysButton()->Pressed(), opener == Opener::SystemMenuButton);
            ASSERT_TRUE(journey.close(way));
            EXPECT_FALSE(menu().Visible());
            EXPECT_FALSE(frame->inMenuMode());
            EXPECT_FALSE(sysButton()->Pressed());
            EXPECT_EQ(closeEvents, closed + 1);
            // Only main-window-like forms registered a receiver, so only they can receive the
            // close message.
            if (GetParam().mainWindowLike) {
                EXPECT_EQ(form.closeMessages, messages + 1);
            }
            // Choosing the command or pressing its key runs roll up or restore and flips the
            // state; the other ways only close the menu. For example, round 1 rolls up and round 2
            // puts it back.
            const bool commandRan = way == CloseBy::CommandChosen || way == CloseBy::CommandKey;
            EXPECT_EQ(frame->RolledUp(), commandRan ? !rolledUp : rolledUp);
            // Returning ends only this pair's rounds; forEveryOpenerAndWay then sees the fatal
            // failure and stops too.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // Five rounds of a toggling command leave the window rolled up (odd count), so it is put
        // back before the next pair starts.
        if (frame->RolledUp())
            frame->SetRolledUp(false);
    });
    // A fatal failure inside the lambda only returned from the lambda, so the test body must check
    // again.
    if (HasFatalFailure())
        return;
    // The keys reach the form's widgets again once the menu is gone.
    if (edit) {
        // The typed character reaches the edit only if menu mode no longer holds the keyboard.
        key(&form, 'x');
        EXPECT_EQ(edit->text(), QStringLiteral("x"));
    }
}

TEST_P(MenuJourney, CaptionButtonPressedDraggedOffAndReleasedOutsideRunsNothing)
{
    TbsSkinButtonObject* maxButton = dynamic_cast<TbsSkinButtonObject*>(frame->objectByName("maxbutton"));
    ASSERT_NE(maxButton, nullptr);
    const QPoint centre = centreOf("maxbutton");
    // Hovering first sets MouseIn, as a real pointer would before a press.
    move(&form, centre);
    EXPECT_TRUE(maxButton->MouseIn);
    press(&form, centre);
    EXPECT_TRUE(maxButton->Pressed());
    // Dragged off into the client area, released outside the window: the grab brings the
    // release back to the form.
    move(&form, form.contentsRect().center());
    EXPECT_FALSE(maxButton->MouseIn) << "left at once, not at the next hover-timer tick";
    // Form coordinates (-30, -30) lie outside the window, above and left of it.
    release(&form, QPoint(-30, -30));
    EXPECT_FALSE(maxButton->Pressed());
    // Nothing ran: the window is not maximized and no caption button is left marked as pressed.
    EXPECT_EQ(frame->FrameState(), TbsFrameState::Normal);
    EXPECT_EQ(frame->pressedIndex(), -1);
    // A plain click still maximizes.
    move(&form, centre);
    click(&form, centre);
    EXPECT_EQ(frame->FrameState(), TbsFrameState::Maximized);
}

// Both skins, each with one form kind, and the plain default frame with both kinds.
INSTANTIATE_TEST_SUITE_P(Forms, MenuJourney,
                         ::testing::Values(FormKind{"compressed", true}, FormKind{"stored", false},
                                           FormKind{"", true}, FormKind{"", false}),
                         [](const auto& info) {
                             // Gives names such as "compressedMainWindowLike" and
                             // "plainViewerLike".
                             return std::string(*info.param.skin ? info.param.skin : "plain")
                                    + (info.param.mainWindowLike ? "MainWindowLike" : "ViewerLike");
                         });

// What the user sees: the window's backing store, which only a repaint changes.
QImage shownOnScreen(QWidget& form) { return form.screen()->grabWindow(form.winId()).toImage(); }

TEST(DefaultCaptionButtons, HoverDrawsTheNavyBorderAtOnceAndLeavingTakesItAway)
{
    Form form(false);
    auto* frame = new TbsSkinFrame(&form, &form);
    form.setGeometry(100, 100, 300, 220);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    frame->setCursorProbe(cursorProbe(&form));
    frame->RebuildFrame();
    enter(&form);
    // Gives the first paint time to reach the backing store before any pixel is read.
    QTest::qWait(50);
    for (const char* name : {"closebutton", "maxbutton", "minbutton", "rollupbutton", "sysmenubutton"}) {
        SCOPED_TRACE(name);
        const QRect r = frame->objectByName(name)->ObjectRect.toQRect();
        const QColor navy(0x00, 0x00, 0x80);
        // The button's top-left pixel is read as the first mark of the hover border.
        EXPECT_NE(shownOnScreen(form).pixelColor(r.topLeft()), navy);
        move(&form, r.center());
        ASSERT_TRUE(frame->objectByName(name)->MouseIn);
        // Waited for, because the screen shows the border only after the frame repaints.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownOnScreen(form).pixelColor(r.topLeft()) == navy; }, kTimeout));
        // Reads the button's bottom row inside its rect: for a height of 18 that is 8 pixels below
        // the centre.
        EXPECT_EQ(shownOnScreen(form).pixelColor(r.center() + QPoint(0, r.height() / 2 - 1)).rgb(),
                  QColor(0xB6, 0xBD, 0xD2).rgb());
        // Moving into the client area leaves the button, and the border must go again.
        move(&form, form.contentsRect().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownOnScreen(form).pixelColor(r.topLeft()) != navy; }, kTimeout));
    }
}

// The stored skin's menu item made to morph: the highlight blends in and out on the window's
// own 20 ms timer.
struct MorphingMenu : ::testing::Test {
    Form form{false};
    TbsSkinFrame* frame = new TbsSkinFrame(&form, &form);

    void SetUp() override
    {
        frame->setWorkAreaProvider([](bool) { return QRect(0, 0, 1000, 700); });
        // Reports no cursor position, so the menu's highlight follows only the keys and events the
        // test sends.
        frame->setCursorProbe([] { return std::optional<QPoint>(); });
        TbsSkinData* skin = skins::load(&form, "stored");
        // Turns on Morphing for every menu-item object of the loaded skin before the frame takes
        // that skin, so the popups are built with it.
        for (const auto& o : skin->ObjectDataList())
            if (auto* item = dynamic_cast<TbsDataSkinMenuItem*>(o.get()))
                item->Morphing = true;
        frame->setSkinData(skin);
        form.setGeometry(100, 100, 300, 220);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        enter(&form);
        click(&form, {150, 12}, Qt::RightButton);
        ASSERT_TRUE(frame->skinMenu()->Visible());
    }
    void TearDown() override { frame->skinMenu()->CloseAll(); }
    TbsSkinPopupWindow* popup() { return frame->skinMenu()->window(0); }
};

TEST_F(MorphingMenu, TheHighlightBlendsInAndOut)
{
    const TbsSkinMenuItem& first = *popup()->Items()[0];
    const TbsSkinMenuItem& second = *popup()->Items()[1];
    ASSERT_TRUE(first.Active);
    // MorphKf runs from 0 to 1 as the highlight blends in; the wait needs it to land on exactly
    // 1.0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.MorphKf == 1.0; }, kTimeout));
    key(&form, Qt::Key_Down);
    ASSERT_TRUE(second.Active);
    // After the key the old item blends back out to 0 while the new one blends in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.MorphKf == 0.0 && second.MorphKf == 1.0; }, kTimeout));
}

TEST_F(MorphingMenu, ElevenTicksFromTheNormalToTheActiveImageThenTheTimerStops)
{
    const TbsSkinMenuItem& first = *popup()->Items()[0];
    EXPECT_TRUE(popup()->MorphTimer().isActive());
    EXPECT_EQ(popup()->MorphTimer().interval(), 20);
    // Stopped so that the ticks are driven by hand and can be counted.
    popup()->MorphTimer().stop();
    int ticks = 0;
    // The cap of 20 ends the loop if MorphKf never reaches 1.0, so a failure shows as a wrong
    // count instead of a hang.
    while (first.MorphKf < 1.0 && ticks < 20) {
        popup()->morphTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);
    // With every item settled, a further tick must leave the timer inactive.
    popup()->morphTick(); // nothing left to step
    EXPECT_FALSE(popup()->MorphTimer().isActive());
}

// The frame's item defaults reach its menus; a skinned item font keeps all of its style.
TEST(MenuFonts, DefaultItemHeightAndFontOfTheFrameAndTheSkinsFontStyle)
{
    Form form(false);
    auto* frame = new TbsSkinFrame(&form, &form);
    frame->setWorkAreaProvider([](bool) { return QRect(0, 0, 1000, 700); });
    frame->setCursorProbe([] { return std::optional<QPoint>(); });
    form.setGeometry(100, 100, 300, 220);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The defaults are set before the menu is opened, so the popup built by the right click reads
    // them.
    frame->setDefMenuItemHeight(26);
    frame->DefMenuItemFont.setPixelSize(17);
    frame->DefMenuItemFont.setItalic(true);
    click(&form, {150, 10}, Qt::RightButton);
    ASSERT_TRUE(frame->skinMenu()->Visible());
    TbsSkinPopupWindow* popup = frame->skinMenu()->window(0);
    EXPECT_EQ(popup->Items()[0]->ItemRect.height(), 26);
    EXPECT_EQ(popup->font().pixelSize(), 17);
    EXPECT_TRUE(popup->font().italic());
    key(&form, Qt::Key_Escape);
    ASSERT_FALSE(frame->skinMenu()->Visible());

    // Underline and strike-out are set on every item's font style of the loaded skin; the popup's
    // font must keep both.
    TbsSkinData* skin = skins::load(&form, "stored");
    for (const auto& o : skin->ObjectDataList())
        if (auto* item = dynamic_cast<TbsDataSkinMenuItem*>(o.get())) {
            item->FontStyle.Underline = true;
            item->FontStyle.StrikeOut = true;
        }
    frame->setSkinData(skin);
    click(&form, {150, 12}, Qt::RightButton);
    ASSERT_TRUE(frame->skinMenu()->Visible());
    popup = frame->skinMenu()->window(0);
    EXPECT_TRUE(popup->font().underline());
    EXPECT_TRUE(popup->font().strikeOut());
    // No fixture here, so the menu is closed by the test itself.
    frame->skinMenu()->CloseAll();
}

}
