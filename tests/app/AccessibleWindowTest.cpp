// The main window as assistive technology reads it through Qt's accessibility interfaces:
// a frame named by its title, edits named by their labels (with the relation both ways),
// buttons with their captions and a press action that acts as a click, the button inside a
// customer edit, the gauge as a progress bar with its value. Actions go through the
// interfaces, as an accessibility client's requests do.

#include "MainWindowSuite.h"

#include "Clock.h"
#include "FrameAccessible.h"
#include "SkinAccessibility.h"
#include "TDBMemo.h"
#include "TFrmgetdata.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "TbsSkinGauge.h"
#include "TbsSkinScrollBar.h"  // TbsSkinMemo.h needs the complete type
#include "TbsSkinMemo.h"
#include "TbsSkinPopupMonthCalendar.h"
#include "TSpeedButton.h"
#include "TbsSkinStdLabel.h"
#include "Tfrmcust_prod.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class AccessibleWindow : public MainWindowSuite {
protected:
    static void SetUpTestSuite()
    {
        MainWindowSuite::SetUpTestSuite();
        SkinAccessibility::install();
        FrameAccessible::install();
        database_ = fixture_->createDatabase(
            "a11y.fdb", {"CREATE TABLE CUSTOMER (CUST_ID VARCHAR(10) NOT NULL, CUST_NAME VARCHAR(50))",
                         "INSERT INTO CUSTOMER VALUES ('C001', 'A')"});
    }
    void SetUp() override
    {
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(9, 30)));
        newWindowOn(database_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override
    {
        window_.reset();
        Clock::set(std::nullopt);
    }

    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

    // The interface's children with the given role, in order.
    static std::vector<QAccessibleInterface*> childrenOf(QAccessibleInterface* parent, QAccessible::Role role)
    {
        std::vector<QAccessibleInterface*> found;
        for (int i = 0; i < parent->childCount(); ++i)
            if (QAccessibleInterface* child = parent->child(i); child && child->role() == role)
                found.push_back(child);
        return found;
    }

    static void press(QAccessibleInterface* iface)
    {
        ASSERT_NE(iface->actionInterface(), nullptr);
        ASSERT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

}

TEST_F(AccessibleWindow, TheWindowIsAFrameNamedByItsTitle)
{
    QAccessibleInterface* frame = of(window_.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("客戶區間商品數量表"));

    // The caption buttons the skin draws are buttons among its children, named by what they do.
    QStringList names;
    QAccessibleInterface* close = nullptr;
    for (int i = 0; i < frame->childCount(); ++i) {
        QAccessibleInterface* child = frame->child(i);
        if (child->object())
            continue;
        EXPECT_EQ(frame->indexOfChild(child), i);
        names << child->text(QAccessible::Name);
        if (child->text(QAccessible::Name) == QStringLiteral("關閉"))
            close = child;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("關閉"))) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("最小化"))) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("系統功能表"))) << names.join(',').toStdString();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->role(), QAccessible::Button);
    EXPECT_TRUE(window_->rect().contains(window_->mapFromGlobal(close->rect().center())));
    press(close);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }, 5000));
}

TEST_F(AccessibleWindow, EditsAreNamedByTheirLabels)
{
    struct Case {
        TbsSkinCustomEdit* edit;
        TbsSkinStdLabel* label;
        QString description;
        QString text;
    };
    window_->CUST2->setText("C9");
    const Case cases[] = {
        {window_->bsSkinDateEdit1, window_->bsSkinStdLabel11, "起", "2024/02/29"},
        {window_->bsSkinDateEdit2, window_->bsSkinStdLabel11, "迄", "2024/02/29"},
        {window_->CUST1, window_->bsSkinStdLabel1, "起", ""},
        {window_->CUST2, window_->bsSkinStdLabel1, "迄", "C9"},
        {window_->bsSkinEdit1, window_->bsSkinStdLabel2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit->name());
        QAccessibleInterface* frame = of(c.edit);
        EXPECT_EQ(frame->role(), QAccessible::Grouping);
        EXPECT_EQ(frame->text(QAccessible::Name), c.label->text());
        const auto labelledBy = frame->relations(QAccessible::Label);
        ASSERT_EQ(labelledBy.size(), 1);
        EXPECT_EQ(labelledBy[0].first->object(), c.label);

        // The native edit takes the focus, so it is what a screen reader announces.
        QAccessibleInterface* text = of(c.edit->nativeEdit());
        EXPECT_EQ(text->role(), QAccessible::EditableText);
        EXPECT_EQ(text->text(QAccessible::Name), c.label->text());
        EXPECT_EQ(text->text(QAccessible::Description), c.description);
        ASSERT_NE(text->textInterface(), nullptr);
        EXPECT_EQ(text->textInterface()->text(0, text->textInterface()->characterCount()), c.text);
        EXPECT_NE(text->editableTextInterface(), nullptr);
        EXPECT_EQ(frame->indexOfChild(text), 0);
    }
    // The label reports the first edit of its row as the one it labels.
    const auto labels = of(window_->bsSkinStdLabel1)->relations(QAccessible::Labelled);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->object(), window_->CUST1->nativeEdit());
}

TEST_F(AccessibleWindow, ButtonsAreNamedByCaptionAndPressedThroughTheirAction)
{
    QAccessibleInterface* ok = of(window_->bsSkinButton1);
    QAccessibleInterface* leave = of(window_->bsSkinButton2);
    EXPECT_EQ(ok->role(), QAccessible::Button);
    EXPECT_EQ(ok->text(QAccessible::Name), QStringLiteral("確定"));
    EXPECT_TRUE(ok->state().defaultButton);
    EXPECT_EQ(leave->text(QAccessible::Name), QStringLiteral("離開"));
    EXPECT_FALSE(leave->state().defaultButton);

    // The press is answered at once and acts when the loop runs, as a click would.
    press(leave);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }, 5000));
}

TEST_F(AccessibleWindow, TheButtonInsideACustomerEditOpensTheLookup)
{
    QAccessibleInterface* frame = of(window_->CUST1);
    const auto buttons = childrenOf(frame, QAccessible::Button);
    ASSERT_EQ(buttons.size(), 1u);
    QAccessibleInterface* lookup = buttons[0];
    EXPECT_EQ(lookup->text(QAccessible::Name), QStringLiteral("查詢客戶"));
    EXPECT_EQ(lookup->parent(), frame);
    EXPECT_EQ(frame->indexOfChild(lookup), frame->childCount() - 1);
    EXPECT_TRUE(window_->CUST1->rect().contains(window_->CUST1->mapFromGlobal(lookup->rect().center())));
    // The plain edit has no button to offer.
    EXPECT_TRUE(childrenOf(of(window_->bsSkinEdit1), QAccessible::Button).empty());

    QPointer<TFrmgetdata> shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<TFrmgetdata*>(QApplication::activeModalWidget()); dialog && !shown) {
            shown = dialog;
            dialog->BTCMDOK->Click();
        }
    });
    poll.start(10);
    press(lookup);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->CUST1->Text() == QStringLiteral("C001"); }, 10000));
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
}

TEST_F(AccessibleWindow, TheDateEditsButtonDropsTheCalendarDown)
{
    const auto buttons = childrenOf(of(window_->bsSkinDateEdit2), QAccessible::Button);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->text(QAccessible::Name), QStringLiteral("開啟月曆"));
    press(buttons[0]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->bsSkinDateEdit2->calendar()->isVisible(); }, 5000));

    // The calendar is a table of the month's days, its date the selected cell; pressing a day
    // takes it, as a click does.
    QAccessibleInterface* calendar = of(window_->bsSkinDateEdit2->calendar());
    EXPECT_EQ(calendar->role(), QAccessible::Table);
    QAccessibleTableInterface* days = calendar->tableInterface();
    ASSERT_NE(days, nullptr);
    ASSERT_EQ(days->columnCount(), 7);
    ASSERT_EQ(days->rowCount(), 6);
    EXPECT_FALSE(days->columnDescription(0).isEmpty());
    const QList<QAccessibleInterface*> selected = days->selectedCells();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0]->text(QAccessible::Name), "29");
    // February 2024 begins on a Thursday: the first row starts with four empty cells.
    EXPECT_EQ(days->cellAt(0, 3)->text(QAccessible::Name), "");
    EXPECT_EQ(days->cellAt(0, 4)->text(QAccessible::Name), "1");
    QAccessibleInterface* tenth = days->cellAt(1, 6);
    ASSERT_EQ(tenth->text(QAccessible::Name), "10");
    EXPECT_EQ(calendar->indexOfChild(tenth), calendar->childCount() - 42 + 13);
    press(tenth);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window_->bsSkinDateEdit2->Text() == QStringLiteral("2024/02/10"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->bsSkinDateEdit2->calendar()->isVisible(); }, 5000));
}

TEST_F(AccessibleWindow, TheGaugeIsAProgressBarWithItsValue)
{
    QAccessibleInterface* gauge = of(window_->bsSkinGauge1);
    EXPECT_EQ(gauge->role(), QAccessible::ProgressBar);
    EXPECT_EQ(gauge->text(QAccessible::Name), QStringLiteral("執行進度"));
    ASSERT_NE(gauge->valueInterface(), nullptr);
    EXPECT_EQ(gauge->valueInterface()->currentValue().toInt(), 50);
    EXPECT_EQ(gauge->valueInterface()->maximumValue().toInt(), 100);
    window_->bsSkinGauge1->setValue(70);
    EXPECT_EQ(gauge->valueInterface()->currentValue().toInt(), 70);
    EXPECT_EQ(gauge->text(QAccessible::Value), QStringLiteral("70"));

    EXPECT_EQ(of(window_->bsSkinMemo1->nativeMemo())->text(QAccessible::Name), QStringLiteral("執行訊息"));
    EXPECT_EQ(of(window_->DBMemo1)->text(QAccessible::Name), QStringLiteral("備註"));
}

