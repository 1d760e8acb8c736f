// The skinned menus as assistive technology reads them through Qt's accessibility interfaces:
// the system menu opened as a user opens it (every event to the top-level window), its items
// named and in the state they are drawn in, the highlighted one focused, and an item pressed
// through its action doing what a click does. The offscreen platform has no accessibility
// bridge, so nothing is announced here: the announcements are heard by the client on the
// accessibility bus (tests/a11y).
#include "FrameAccessible.h"
#include "SystemMenuJourney.h"
#include "TbsSkinFrame.h"
#include "TbsSkinMenu.h"
#include "TbsSkinPopupWindow.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace frameinput;

constexpr int kTimeout = 20000;

class Form : public QWidget, public TComponent {
public:
    Form() : QWidget(nullptr), TComponent(nullptr) {}
};

class MenuAccessible : public ::testing::Test {
protected:
    Form form;
    TbsSkinFrame* frame = new TbsSkinFrame(&form, &form);
    int closeEvents = 0;

    void SetUp() override
    {
        FrameAccessible::install();
        QCursor::setPos(990, 690);
        frame->setWorkAreaProvider([](bool) { return QRect(0, 0, 1000, 700); });
        frame->setCursorProbe(cursorProbe(&form));
        frame->OnSkinMenuClose = [this](QObject*) { ++closeEvents; };
        frame->setBorderIcons({TbsBorderIcon::biSystemMenu, TbsBorderIcon::biMinimize, TbsBorderIcon::biMaximize,
                               TbsBorderIcon::biRollUp});
        form.setGeometry(100, 100, 300, 220);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        frame->RebuildFrame();
        enter(&form);
    }
    void TearDown() override
    {
        frame->skinMenu()->CloseAll();
    }

    TbsSkinMenu& menu() { return *frame->skinMenu(); }

    // The system menu's window as a client finds it, opened by the button on the caption.
    QAccessibleInterface* openSystemMenu(Opener opener = Opener::SystemMenuButton)
    {
        SystemMenuJourney{&form, frame}.open(opener);
        if (!menu().Visible())
            return nullptr;
        return QAccessible::queryAccessibleInterface(menu().window(0));
    }

    static QAccessibleInterface* itemNamed(QAccessibleInterface* popup, const QString& name)
    {
        for (int i = 0; i < popup->childCount(); ++i)
            if (QAccessibleInterface* item = popup->child(i); item && item->text(QAccessible::Name) == name)
                return item;
        return nullptr;
    }

    static void press(QAccessibleInterface* item)
    {
        ASSERT_NE(item->actionInterface(), nullptr);
        ASSERT_EQ(item->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

}

TEST_F(MenuAccessible, TheSystemMenuIsAPopupMenuOfItemsAsDrawn)
{
    for (Opener opener : {Opener::SystemMenuButton, Opener::RightClickOnCaption}) {
        SCOPED_TRACE(opener == Opener::SystemMenuButton ? "button" : "right click");
        QAccessibleInterface* popup = openSystemMenu(opener);
        ASSERT_NE(popup, nullptr);
        TbsSkinPopupWindow* window = menu().window(0);
        EXPECT_EQ(popup->role(), QAccessible::PopupMenu);

        // Captions without their accelerator mark; the separator is one.
        QStringList names;
        std::vector<QAccessible::Role> roles;
        for (int i = 0; i < popup->childCount(); ++i) {
            QAccessibleInterface* item = popup->child(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->parent(), popup);
            EXPECT_EQ(popup->indexOfChild(item), i);
            EXPECT_EQ(item->object(), nullptr);
            EXPECT_TRUE(window->geometry().contains(item->rect()));
            names << item->text(QAccessible::Name);
            roles.push_back(item->role());
        }
        EXPECT_EQ(names, (QStringList{"Minimize", "Maximize", "RollUp", "", "Close"}));
        EXPECT_EQ(roles, (std::vector<QAccessible::Role>{QAccessible::MenuItem, QAccessible::MenuItem,
                                                          QAccessible::MenuItem, QAccessible::Separator,
                                                          QAccessible::MenuItem}));
        ASSERT_EQ(popup->childCount(), 5);
        QAccessibleInterface* close = popup->child(4);
        EXPECT_EQ(close->text(QAccessible::Accelerator), QKeySequence(QStringLiteral("Alt+F4")).toString(QKeySequence::NativeText));
        EXPECT_EQ(close->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{close->text(QAccessible::Accelerator)});
        EXPECT_TRUE(popup->child(3)->actionInterface()->actionNames().isEmpty());
        EXPECT_EQ(popup->childAt(close->rect().center().x(), close->rect().center().y()), close);

        // The first item takes the highlight: it has the focus for the clerk; a key moves it.
        const auto focused = [&] {
            std::vector<int> found;
            for (int i = 0; i < popup->childCount(); ++i)
                if (popup->child(i)->state().focused)
                    found.push_back(i);
            return found;
        };
        EXPECT_EQ(focused(), std::vector<int>{0});
        EXPECT_EQ(popup->focusChild(), popup->child(0));
        key(&form, Qt::Key_Down);
        EXPECT_EQ(focused(), std::vector<int>{1});
        key(&form, Qt::Key_Up);
        key(&form, Qt::Key_Up); // past the first item: round to the last, over the separator
        EXPECT_EQ(focused(), std::vector<int>{4});
        EXPECT_EQ(popup->focusChild(), close);

        key(&form, Qt::Key_Escape);
        EXPECT_FALSE(menu().Visible());
    }
}

TEST_F(MenuAccessible, AnItemPressedByItsActionRunsAsAClickDoes)
{
    // Roll up, then put back by "Restore", then close: each closes the menu and tells the frame.
    QAccessibleInterface* popup = openSystemMenu();
    ASSERT_NE(popup, nullptr);
    QAccessibleInterface* rollUp = itemNamed(popup, "RollUp");
    ASSERT_NE(rollUp, nullptr);
    press(rollUp);
    // Answered first, run when the loop comes round.
    EXPECT_FALSE(frame->RolledUp());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->RolledUp(); }, kTimeout));
    EXPECT_FALSE(menu().Visible());
    EXPECT_FALSE(frame->inMenuMode());
    EXPECT_EQ(closeEvents, 1);

    popup = openSystemMenu(Opener::RightClickOnCaption);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(itemNamed(popup, "RollUp"), nullptr);
    QAccessibleInterface* restore = itemNamed(popup, "Restore");
    ASSERT_NE(restore, nullptr);
    press(restore);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->RolledUp(); }, kTimeout));
    EXPECT_EQ(closeEvents, 2);

    popup = openSystemMenu();
    ASSERT_NE(popup, nullptr);
    QAccessibleInterface* close = itemNamed(popup, "Close");
    ASSERT_NE(close, nullptr);
    press(close);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, kTimeout));
    EXPECT_EQ(closeEvents, 3);
}

TEST_F(MenuAccessible, ItemStatesFollowTheEntriesAndASubmenuOpensByItsItem)
{
    SkinMenuEntry own;
    own.add("checked", QStringLiteral("&Grid lines"))->Checked = true;
    SkinMenuEntry* radio = own.add("radio", QStringLiteral("&Wide"));
    radio->RadioItem = true;
    own.add("unchecked", QStringLiteral("Na&rrow"))->RadioItem = true;
    own.add("disabled", QStringLiteral("&Print"))->Enabled = false;
    own.add("", QStringLiteral("&Fish && chips"));
    SkinMenuEntry* more = own.add("more", QStringLiteral("&More"));
    int innerClicks = 0;
    more->add("inner", QStringLiteral("&Inner"))->OnClick = [&](SkinMenuEntry*) { ++innerClicks; };
    frame->SystemMenu = &own;
    frame->UseDefaultSysMenu = false;

    QAccessibleInterface* popup = openSystemMenu();
    ASSERT_NE(popup, nullptr);
    struct Case {
        QString name;
        bool checkable, checked, disabled, hasPopup;
    };
    const Case cases[] = {
        {"Grid lines", true, true, false, false}, {"Wide", true, false, false, false},
        {"Narrow", true, false, false, false},    {"Print", false, false, true, false},
        {"Fish & chips", false, false, false, false}, {"More", false, false, false, true},
    };
    radio->Checked = true; // a change while the menu is open is read as it is redrawn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* item = itemNamed(popup, c.name);
        ASSERT_NE(item, nullptr);
        const QAccessible::State s = item->state();
        EXPECT_EQ(bool(s.checkable), c.checkable);
        EXPECT_EQ(bool(s.checked), c.checked || c.name == "Wide");
        EXPECT_EQ(bool(s.disabled), c.disabled);
        EXPECT_EQ(bool(s.hasPopup), c.hasPopup);
        EXPECT_EQ(item->actionInterface()->actionNames().isEmpty(), c.disabled);
    }

    // A disabled item offers no press, and asking for one anyway does nothing.
    ASSERT_NE(itemNamed(popup, "Print"), nullptr);
    itemNamed(popup, "Print")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50);
    EXPECT_TRUE(menu().Visible());
    EXPECT_EQ(menu().count(), 1);

    // The submenu's item opens it, as a click does; the submenu is a menu of its own, named by
    // the item.
    QAccessibleInterface* moreItem = itemNamed(popup, "More");
    ASSERT_NE(moreItem, nullptr);
    EXPECT_FALSE(moreItem->state().expanded);
    press(moreItem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu().count() == 2; }, kTimeout));
    EXPECT_TRUE(moreItem->state().expanded);
    EXPECT_TRUE(moreItem->state().focused);
    QAccessibleInterface* submenu = QAccessible::queryAccessibleInterface(menu().window(1));
    EXPECT_EQ(submenu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(submenu->text(QAccessible::Name), "More");
    ASSERT_EQ(submenu->childCount(), 1);
    press(submenu->child(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return innerClicks == 1; }, kTimeout));
    EXPECT_FALSE(menu().Visible());
    EXPECT_EQ(closeEvents, 1);
}
