// The batch command's files committed all or nothing (BatchOutputs), with a real report
// written through the three writers: a replacement that fails puts back what the targets held,
// the hidden files of an earlier killed run go (only those of the command's own pattern), and
// a folder that refuses the files is named with the target in the system's words.

#include "BatchOutputs.h"
#include "Exception.h"
#include "ReportDocument.h"
#include "ReportFixture.h"
#include "TemplateReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a fresh temporary folder and one report document, built from the small fixture
// rows and the shipped template, for all its writers.
class BatchOutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        // The test stops here if the temporary folder could not be made, since every path below
        // points into it.
        ASSERT_TRUE(dir_.isValid());
        ReportData data{detailPacket(smallFixtureRows()),
                        headerPacket(QStringLiteral("客戶區間商品數量表"), QStringLiteral("2024/01/01 - 2024/12/31"),
                                     QStringLiteral("Title"), QString()),
                        QStringLiteral("detail"), QStringLiteral("header")};
        // The printed time is fixed, so the document's content does not depend on when the test
        // runs.
        document_ = std::make_unique<ReportDocument>(TemplateReader::read(shippedTemplatePath()), std::move(data),
                                                     QDateTime(QDate(2025, 1, 2), QTime(9, 0)));
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    void writeFile(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray contentOf(const QString& name) const
    {
        QFile file(path(name));
        // A missing file reads as "(missing)", not as empty bytes, so a deleted target never
        // compares equal to an emptied one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QStringList hiddenFiles() const
    {
        // QDir::Hidden is needed for dot-names to be listed at all; the pattern then keeps only
        // names starting with a dot, which the writers' temporary files use.
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegularExpression("^\\."));
    }

    QTemporaryDir dir_;
    std::unique_ptr<ReportDocument> document_;
};

}

TEST_F(BatchOutputsTest, AReplacementThatFailsPutsBackTheTargetsAlreadyReplaced)
{
    writeFile("report.csv", "previous csv");
    writeFile("report.pdf", "previous pdf");
    BatchOutputs outputs;
    outputs.add(BatchOutputs::Kind::Csv, path("report.csv"));
    outputs.add(BatchOutputs::Kind::Pdf, path("report.pdf"));
    outputs.add(BatchOutputs::Kind::Xlsx, path("report.xlsx"));  // new: no previous content
    // The places are checked and the files written while the xlsx target is still free, so the
    // only failure comes at commit.
    outputs.checkPlaces();
    outputs.write(*document_);
    // The last target can no longer be replaced: a folder with a file in it took its place.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("report.xlsx/inside"));
    // By now the csv and pdf targets may already have been replaced; commit must put their earlier
    // content back and remove its own hidden files before throwing.
    EXPECT_THROW(outputs.commit(), EFCreateError);
    EXPECT_EQ(contentOf("report.csv"), "previous csv");
    EXPECT_EQ(contentOf("report.pdf"), "previous pdf");
    EXPECT_EQ(hiddenFiles(), QStringList{}) << "hidden files left beside the targets";
}

TEST_F(BatchOutputsTest, ACommitReplacesEveryTargetAndLeavesNothingBeside)
{
    writeFile("report.csv", "previous csv");
    BatchOutputs outputs;
    outputs.add(BatchOutputs::Kind::Csv, path("report.csv"));
    outputs.add(BatchOutputs::Kind::Pdf, path("report.pdf"));
    // Here write and commit run without checkPlaces.
    outputs.write(*document_);
    outputs.commit();
    // The check expects the fixture's customer code A001 in the written CSV.
    EXPECT_TRUE(contentOf("report.csv").contains("A001")) << contentOf("report.csv").toStdString();
    EXPECT_TRUE(contentOf("report.pdf").startsWith("%PDF"));
    EXPECT_EQ(hiddenFiles(), QStringList{});
}

TEST_F(BatchOutputsTest, TheHiddenFilesOfAKilledRunGoAndNoOthers)
{
    // A name of the command's own pattern is a dot, the target's name, ".new-" or ".prev-" and
    // exactly six letters or digits. Each name in others breaks one part: a five-character suffix,
    // another target, a trailing ".keep", "old", or no leading dot.
    const QStringList ours = {".report.csv.new-a1B2c3", ".report.csv.prev-ZZ9x00"};
    const QStringList others = {".report.csv.new-a1B2c", ".other.csv.new-a1B2c3", ".report.csv.prev-a1B2c3.keep",
                                ".report.csv.old-a1B2c3", "report.csv.new-a1B2c3"};
    for (const QString& name : ours + others)
        writeFile(name, "left");
    BatchOutputs outputs;
    outputs.add(BatchOutputs::Kind::Csv, path("report.csv"));
    // Only the targets that were added are needed to find the leftovers; nothing is written.
    outputs.removeLeftovers();
    for (const QString& name : ours)
        EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(path(name))) << name.toStdString() << " is not the command's";
}

TEST_F(BatchOutputsTest, AFolderThatRefusesTheFilesIsToldWithTheTargetsName)
{
    // The superuser is not held back by a folder's mode, so the refusal could not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes in any folder";
    BatchOutputs outputs;
    outputs.add(BatchOutputs::Kind::Xlsx, path("report.xlsx"));
    // The places are checked while the folder is still writable, so write is the step that meets
    // the refusal.
    outputs.checkPlaces();
    // With mode 0555 the folder can be listed and entered, but no file can be created in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0555), 0);
    try {
        outputs.write(*document_);
        ADD_FAILURE() << "written into a folder that refuses it";
    } catch (const EFCreateError& error) {
        EXPECT_NE(error.message().find(path("report.xlsx").toStdString()), std::string::npos) << error.message();
        EXPECT_NE(error.message().find("Permission denied"), std::string::npos) << error.message();
    }
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    // A refused write must not leave hidden files behind either.
    EXPECT_EQ(hiddenFiles(), QStringList{});
}
