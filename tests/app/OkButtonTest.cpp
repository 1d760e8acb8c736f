// What the clerk meets on pressing OK before any report exists: the message box of a failure
// leads with a line the clerk can act on, and a date edit whose text is no date stops the run
// before anything is done. Keys and clicks reach the window as the window system delivers them.

#include "AppTestSupport.h"

#include "ClerkMessages.h"
#include "Clock.h"
#include "ExeDir.h"
#include "MessageBox.h"
#include "TDBMemo.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "TbsSkinGauge.h"
#include "Tfrmcust_prod.h"
#include "WindowInput.h"

#include <QApplication>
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
