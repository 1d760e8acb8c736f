// Where the hand-off files go: an installed program (its directory marked by the install rules)
// always writes into the user's data directory, also when it could write beside itself (as
// root can); any other copy writes beside itself while it may.

#include "ExeDir.h"
#include "WorkDir.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class WorkDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(temp_.filePath("data")));
        ExeDir::setOverride(exeDir());
    }
    void TearDown() override
    {
        ExeDir::setOverride({});
        if (previousDataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previousDataHome_);
    }
    std::string exeDir() const { return temp_.path().toStdString(); }
    std::string userDir() const { return temp_.filePath("data").toStdString() + "/cust_prod"; }

    QTemporaryDir temp_;
    QByteArray previousDataHome_;
};

}

TEST_F(WorkDirTest, WritableCopyWritesBesideItself)
{
    EXPECT_FALSE(WorkDir::installed());
    EXPECT_EQ(WorkDir::path(), exeDir());
}

TEST_F(WorkDirTest, InstalledCopyWritesIntoTheUsersDataDirectoryThoughItsDirectoryIsWritable)
{
    std::ofstream(exeDir() + "/" + WorkDir::InstalledMarker) << "installed\n";
    EXPECT_TRUE(WorkDir::installed());
    EXPECT_EQ(WorkDir::path(), userDir());
    EXPECT_EQ(WorkDir::file("temp.cds"), userDir() + "/temp.cds");
    EXPECT_EQ(WorkDir::ensure(), userDir());
    EXPECT_TRUE(std::filesystem::is_directory(userDir()));
}
