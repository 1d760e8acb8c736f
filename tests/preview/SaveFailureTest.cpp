// The box of an export that cannot be written: the clerk's line first, saying what to do,
// the system's message kept below it.

#include "SaveFailure.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(SaveFailure, TheClerksLineSaysWhatToDoAndTheMessageFollows)
{
    struct Case {
        const char* what;
        QString message;
        QString expectedInFirstLine;
    };
    // Each case pairs a system message with the words the clerk's line must hold for its cause: a
    // denied folder, a missing folder or a full disk.
    const Case cases[] = {
        {"a folder the clerk may not write",
         QStringLiteral("Cannot create file \"/srv/x.pdf\". 權限不足"), QStringLiteral("可以寫入的資料夾")},
        {"a missing folder", QStringLiteral("Cannot create file \"/nope/x.csv\". No such file or directory"),
         QStringLiteral("換一個檔名")},
        {"a full disk", QStringLiteral("Cannot create file \"/home/c/x.pdf\". No space left on device"),
         QStringLiteral("清出磁碟空間")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = SaveFailure::text(QStringLiteral("PDF"), c.message);
        const QStringList lines = text.split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 3);
        // The kind passed in, here PDF, appears in the fixed opening of the first line.
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("無法儲存 PDF 檔："))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(c.expectedInFirstLine)) << lines[0].toStdString();
        EXPECT_EQ(lines.mid(2).join(QLatin1Char('\n')), c.message);
    }
}
