// mkdemodb's defaults: the documents run from 1 January of the current year through today (so
// that the program's first OK, today to today, finds a report), and a file made by root goes to
// the Firebird server's user, which opens its databases as itself.

#include "DbTestSupport.h"

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(DemoDatabase, DefaultDocumentsRunFromNewYearThroughTodayAndTheServerOwnsRootsFile)
{
    DbTestEnvironment env;
    const std::string file = env.path("demo.fdb");
    QProcess mkdemodb;
    mkdemodb.start(QStringLiteral(CUSTPROD_EXEDIR "/mkdemodb"),
                   {"--customers", "5", "--products", "5", "--sales-lines", "3000", "--return-lines", "10",
                    QString::fromStdString(file)});
    ASSERT_TRUE(mkdemodb.waitForFinished(60000));
    ASSERT_EQ(mkdemodb.exitCode(), 0) << mkdemodb.readAllStandardError().toStdString();
    const QDate today = QDate::currentDate();

    auto db = env.connect(file, Engine::Embedded);
    const DataPacket dates = db->query(
        "SELECT CAST(MIN(ACC_DATE) AS VARCHAR(10)), CAST(MAX(ACC_DATE) AS VARCHAR(10)) FROM SAL_MASTER", {});
    EXPECT_EQ(dates.rows.at(0).at(0).asString(), QDate(today.year(), 1, 1).toString(Qt::ISODate).toStdString());
    EXPECT_EQ(dates.rows.at(0).at(1).asString(), today.toString(Qt::ISODate).toStdString());
    db.reset();

    const struct passwd* server = getpwnam("firebird");
    if (geteuid() != 0 || !server)
        GTEST_SKIP() << "the hand-over to the server's user needs root and a user firebird";
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, server->pw_uid);
    EXPECT_EQ(info.st_gid, server->pw_gid);
    EXPECT_EQ(info.st_mode & 0777, 0660u);
}
