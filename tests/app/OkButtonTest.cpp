// What the clerk meets on pressing OK before any report exists: the message box of a failure
// leads with a line the clerk can act on, and a date edit whose text is no date stops the run
// before anything is done. Keys and clicks reach the window as the window system delivers them.

#include "AppTestSupport.h"

#include "ClerkMessages.h"
#include "Clock.h"
#include "ExeDir.h"
#include "MessageBox.h"
#include "TDateTime.h"
#include "TDBMemo.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "TbsSkinGauge.h"
#include "Tfrmcust_prod.h"
#include "WindowInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class OkButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        testQtApp();
        fixture_ = std::make_unique<AppTestDir>();
        fixture_->writeDrivers();
        fixture_->writeConnection(fixture_->createDatabase("ok.fdb"));
        fixture_->useAsExeDir();
        Clock::set(QDateTime(QDate(2025, 12, 31), QTime(9, 30)));
        window_ = std::make_unique<Tfrmcust_prod>();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    void TearDown() override
    {
        window_.reset();
        fixture_.reset();
        Clock::set(std::nullopt);
    }

    // Nothing of a run has happened: the remark memo still covers the progress memo and the
    // gauge shows its stored value.
    bool untouchedByARun() const { return window_->DBMemo1->isVisible() && window_->bsSkinGauge1->Value() == 50; }

    std::vector<QString> messages_;
    MessageBox::ScopedHandler answer_{[this](const MessageBox::Request& request) {
        messages_.push_back(request.text);
        return QMessageBox::Ok;
    }};
    std::unique_ptr<AppTestDir> fixture_;
    std::unique_ptr<Tfrmcust_prod> window_;
};

}

TEST_F(OkButton, AFailuresMessageBoxLeadsWithTheClerksLineAndKeepsTheOriginalBelow)
{
    // The hand-off files cannot go beside the executable (no such directory) and the user's
    // data directory cannot be made (its parent is a plain file).
    fixture_->writeFile("plainfile", "");
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(fixture_->path("plainfile")));
    ExeDir::setOverride(fixture_->path("not-there"));

    WindowInput::click(window_->bsSkinButton1);

    ExeDir::setOverride(fixture_->dir());
    if (previousDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previousDataHome);
    ASSERT_EQ(messages_.size(), 1u);
    const QString original
        = QString::fromStdString("Cannot create the work directory \"" + fixture_->path("plainfile") + "/cust_prod\". Not a directory.");
    const QStringList lines = messages_[0].split('\n');
    ASSERT_EQ(lines.size(), 2) << messages_[0].toStdString();
    EXPECT_TRUE(ClerkMessages::beginsInChinese(lines[0].toStdString())) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("工作目錄"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], original);
    EXPECT_TRUE(window_->isVisible());
}

// The clerk types 2025/13/01 into the first date edit (entered with Tab, so typing starts at
// its first digit) and clicks OK: the run stops before anything is done, with the date edit's
// message, once; the window stays with the text as typed.
TEST_F(OkButton, ADateEditWhoseTextIsNoDateStopsTheRunBeforeAnythingIsDone)
{
    window_->CUST2->setFocus();
    QApplication::processEvents();
    WindowInput::keyClick(Qt::Key_Tab);
    QApplication::processEvents();  // entering with Tab selects the text
    WindowInput::keyClicks("20251301");
    ASSERT_EQ(window_->bsSkinDateEdit1->Text(), QStringLiteral("2025/13/01"));
    EXPECT_TRUE(messages_.empty()) << "typing is not an error";

    WindowInput::click(window_->bsSkinButton1);
    QTest::qWait(50);

    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("日期不正確"))) << messages_[0].toStdString();
    EXPECT_EQ(messages_[0].section(QLatin1Char('\n'), 1), QStringLiteral("'2025/13/01' is not a valid date."));
    EXPECT_TRUE(untouchedByARun());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->bsSkinDateEdit1->Text(), QStringLiteral("2025/13/01"));
    EXPECT_EQ(dateOf(window_->bsSkinDateEdit1->Date()), QDate(2025, 12, 31)) << "the date stays the last valid one";
}

// The second date edit is checked as well, with the focus still in it: Enter goes to the
// window, and the keyboard's way to OK leaves the edit first.
TEST_F(OkButton, TheSecondDateEditIsCheckedToo)
{
    window_->bsSkinDateEdit2->setFocus();
    QApplication::processEvents();
    WindowInput::keyClicks("20250230");
    ASSERT_EQ(window_->bsSkinDateEdit2->Text(), QStringLiteral("2025/02/30"));
    WindowInput::keyClick(Qt::Key_Tab);  // the minimum amount
    QTest::qWait(50);
    ASSERT_EQ(messages_.size(), 1u) << "leaving the edit tells the clerk";
    window_->bsSkinButton1->setFocus();
    WindowInput::keyClick(Qt::Key_Space);
    QTest::qWait(50);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].section(QLatin1Char('\n'), 1), QStringLiteral("'2025/02/30' is not a valid date."));
    EXPECT_TRUE(untouchedByARun());
}

// A period whose first day is after its last is no empty period: OK says so and nothing of a
// run happens.
TEST_F(OkButton, ReversedDatesAreRefused)
{
    window_->bsSkinDateEdit1->setFocus();
    QApplication::processEvents();
    WindowInput::keyClicks("20251201");
    window_->bsSkinDateEdit2->setFocus();
    QApplication::processEvents();
    WindowInput::keyClicks("20251130");
    WindowInput::click(window_->bsSkinButton1);
    QTest::qWait(50);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("查詢期間的起日 2025/12/01 在迄日 2025/11/30 之後")))
        << messages_[0].toStdString();
    EXPECT_TRUE(untouchedByARun());
}

// A remark with characters the header's code page has no code for is refused at OK, and the
// memo keeps what the clerk typed (it is not replaced by its stored form with "?").
TEST_F(OkButton, ARemarkTheHeaderCannotHoldIsRefusedAndKeptAsTyped)
{
    WindowInput::click(window_->DBMemo1);
    // Characters an input method commits arrive as key events with their text.
    QWindow* top = window_->windowHandle();
    for (const QChar c : QStringLiteral("简体们")) {
        QCoreApplication::postEvent(top, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(top, new QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c)));
    }
    QApplication::processEvents();
    ASSERT_EQ(window_->DBMemo1->toPlainText(), QStringLiteral("简体们"));
    WindowInput::click(window_->bsSkinButton1);
    QTest::qWait(50);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("備註中有 Big5 無法儲存的字：简、们。"))) << messages_[0].toStdString();
    EXPECT_TRUE(untouchedByARun());
    EXPECT_EQ(window_->DBMemo1->toPlainText(), QStringLiteral("简体们"));
}
