// A dataset file written row by row as a result is fetched: the same bytes as a whole save,
// never seen half-written, and a full disk told by name with nothing left behind.

#include "DatasetFile.h"
#include "Exception.h"
#include "SmallDisk.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

DataPacket resultPacket(int rows)
{
    DataPacket p;
    p.fields = {{"CUST_ID", FieldType::String, 10, false}, {"PROD_NAME", FieldType::String, 50, false},
                {"QTY", FieldType::Float, 0, false}, {"N", FieldType::LargeInt, 0, false}};
    for (int r = 0; r < rows; ++r)
        p.rows.push_back({r % 7 == 3 ? Variant() : Variant("C" + std::to_string(r / 10)),
                          std::string("\xB0\xAA\xA4\x73\xAF\x51\xC0\x73 300g"), double(r) * 0.5, int64_t(r)});
    return p;
}

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void stream(DatasetFile::StreamWriter& writer, const DataPacket& packet)
{
    writer.begin(packet.fields);
    for (const DataRow& row : packet.rows)
        writer.add(row);
}

}

// No rows, a few, and more than one write buffer's worth: the file save() would write.
TEST(DatasetFileStream, WritesWhatASaveWrites)
{
    QTemporaryDir dir;
    for (int rows : {0, 5, 40000}) {
        SCOPED_TRACE(rows);
        const std::string path = dir.filePath("temp.cds").toStdString();
        const DataPacket packet = resultPacket(rows);
        DatasetFile::StreamWriter writer(path);
        stream(writer, packet);
        writer.finish();
        EXPECT_EQ(writer.rowCount(), static_cast<uint64_t>(rows));
        EXPECT_EQ(contentOf(path), DatasetFile::serialize(packet));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("temp.cds")});
    }
}

// Until it is finished, the earlier file stays as it was under its name; a writer given up
// (a fetch that failed) leaves it so, and nothing beside it.
TEST(DatasetFileStream, NothingHalfWrittenIsEverSeen)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("temp.cds").toStdString();
    std::ofstream(path) << "earlier";
    {
        DatasetFile::StreamWriter writer(path);
        stream(writer, resultPacket(100));
        EXPECT_EQ(contentOf(path), "earlier");
        EXPECT_EQ(entries(dir.path()).size(), 2) << "the rows go to a hidden file beside it";
    }
    EXPECT_EQ(contentOf(path), "earlier");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("temp.cds")});

    DatasetFile::StreamWriter late(path);
    EXPECT_THROW(late.add(resultPacket(1).rows[0]), EInvalidOp) << "a row before the fields";
    EXPECT_THROW(late.finish(), EInvalidOp);
}

TEST(DatasetFileStream, FullDiskNamesTheFileAndLeavesTheEarlierOne)
{
    SmallDisk disk(64);
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    const std::string path = disk.filePath("temp.cds");
    std::ofstream(path) << "earlier";
    DatasetFile::StreamWriter writer(path);
    std::string message;
    try {
        stream(writer, resultPacket(100000));
        writer.finish();
    } catch (const EFCreateError& e) {
        message = e.message();
    }
    EXPECT_EQ(message, "Cannot create file \"" + path + "\". No space left on device");
    EXPECT_EQ(contentOf(path), "earlier");
    EXPECT_EQ(entries(disk.path()), QStringList{QStringLiteral("temp.cds")});
}

// A process killed in the middle of a fetch cannot remove its hidden file; the next run
// removes it, and nothing else: not another file's, not a name merely like it, not what a
// link points at.
TEST(DatasetFileStream, TheHiddenFilesOfAKilledWriterAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("temp.cds")).toStdString();
    const pid_t child = ::fork();
    if (child == 0) {
        DatasetFile::StreamWriter writer(path);
        stream(writer, resultPacket(10));
        ::_exit(0);  // as a kill: no destructor runs
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(entries(dir.path()).size(), 1) << "the killed writer's file is there";
    ASSERT_TRUE(entries(dir.path()).first().startsWith(QStringLiteral(".temp.cds.")));

    const QString outside = QDir(dir.path()).filePath(QStringLiteral("outside"));
    QDir().mkdir(outside);
    std::ofstream(outside.toStdString() + "/kept") << "kept";
    for (const char* name : {"temp.cds", ".temp.cds.ab12", ".temp.cds.ABCDEFG", ".temp2.cds.ABC123", "temp.cds.ABC123"})
        std::ofstream(dir.filePath(QString::fromLatin1(name)).toStdString()) << name;
    ASSERT_EQ(::symlink((outside.toStdString() + "/kept").c_str(), dir.filePath(QStringLiteral(".temp.cds.LINK01")).toLocal8Bit().constData()), 0);

    DatasetFile::StreamWriter::removeAbandoned(path);
    QStringList left = entries(dir.path());
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral(".temp.cds.ABCDEFG"), QStringLiteral(".temp.cds.LINK01"),
                                 QStringLiteral(".temp.cds.ab12"), QStringLiteral(".temp2.cds.ABC123"),
                                 QStringLiteral("outside"), QStringLiteral("temp.cds"), QStringLiteral("temp.cds.ABC123")}));
    EXPECT_EQ(contentOf(outside.toStdString() + "/kept"), "kept");
}
