/*
 * Runs the built rptrender program as a child process on a fixture hand-off directory and checks
 * what it writes and how it exits. It exits 0 after writing a PDF, or a workbook and a CSV. It
 * exits 1 when the template or the ini cannot be read, and 2 when the arguments are malformed.
 */
#include "ReportFixture.h"
#include "WorkbookReadBack.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct RunResult {
    int exitCode;
    QString errors;
};

RunResult rptrender(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(CUSTPROD_EXEDIR "/rptrender"), arguments);
    // The wait is sixty seconds at most, and a time-out is recorded as a failure rather than
    // stopping the test.
    EXPECT_TRUE(process.waitForFinished(60000));
    // A crash reports -1, so it can never pass as exit code 0, 1 or 2.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

}

TEST(RptRender, WritesThePdfAndFailsWithTheFileNamed)
{
    HandoffDir dir(detailPacket(smallFixtureRows()), headerPacket("C", "P", "T", {}));
    QString pdf = dir.path("out.pdf");
    RunResult ok = rptrender({"--ini", dir.iniPath(), "--pdf", pdf});
    EXPECT_EQ(ok.exitCode, 0) << ok.errors.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // A workbook and a CSV without a PDF.
    QString xlsx = dir.path("out.xlsx"), csv = dir.path("out.csv");
    RunResult tables = rptrender({"--ini", dir.iniPath(), "--xlsx", xlsx, "--csv", csv});
    EXPECT_EQ(tables.exitCode, 0) << tables.errors.toStdString();
    Workbook book;
    QString error;
    ASSERT_TRUE(readWorkbook(xlsx, book, error)) << error.toStdString();
    EXPECT_EQ(book.sheets.size(), 1u);
    EXPECT_GT(QFileInfo(csv).size(), 100);

    dir.writeFile("bad.rtm", "<report>\n<detail height=\"x\"/>\n</report>");
    // Here the ini points at bad.rtm, whose detail height "x" on its second line is not a number.
    // The run must fail with that file, line and column in the errors, and it must leave no PDF.
    dir.writeFile("rpttemp.ini", "[rpttemp]\npath=bad.rtm\ntempfile=temp.cds\ntempfile2=temp2.cds\n");
    RunResult bad = rptrender({"--ini", dir.iniPath(), "--pdf", dir.path("bad.pdf")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.errors.contains(dir.path("bad.rtm") + ": line 2, column")) << bad.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.path("bad.pdf")));

    EXPECT_EQ(rptrender({"--ini", dir.path("none.ini"), "--pdf", pdf}).exitCode, 1);
    EXPECT_EQ(rptrender({"--pdf"}).exitCode, 2);
    EXPECT_EQ(rptrender({}).exitCode, 2);
}
