/*
 * Runs the built cdstool executable as a child process and checks its two commands end to end:
 * param writes a one-field dataset file holding a title, and dump prints a line describing the
 * fields, then one JSON object per row. Each test builds its input in a QTemporaryDir and calls
 * cdstool() to get the exit code and both output streams. Files are read back through
 * DatasetFile::load or written through DatasetFile::save, so the tool and the library must agree
 * on the file format.
 */
#include "DatasetFile.h"
#include "TextCodec.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Outcome of one run; exitCode is -1 when Qt reports the process did not exit normally, so a crash
// can never match the 0 or 2 the tests expect.
struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Starts cdstool from the build's executable directory and waits up to 30 seconds. Both streams
// are decoded as UTF-8, so output is compared as Unicode text even though the file holds CP950
// bytes.
ToolRun cdstool(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(CUSTPROD_EXEDIR "/cdstool"), args);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

}

TEST(CdsTool, ParamWritesTheTitleInBig5AndDumpReadsItBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Tarnvik.dat");
    // The title mixes Chinese text with a double quote and a backslash, so the dump's JSON
    // escaping of both is exercised.
    const QString title = QStringLiteral("客戶區間商品數量表 \"年度\"\\");
    ASSERT_EQ(cdstool({"param", title, "-o", file}).exitCode, 0);

    const DataPacket packet = DatasetFile::load(file.toStdString());
    ASSERT_EQ(packet.fields.size(), 1u);
    EXPECT_EQ(packet.fields[0].name, "REP_TITLE");
    // The file stores the title as CP950 bytes, not UTF-8, so param converts it on the way in.
    EXPECT_EQ(packet.rows.at(0).at(0).asString(), TextCodec::toCp950(title));

    const ToolRun dump = cdstool({"dump", file});
    EXPECT_EQ(dump.exitCode, 0);
    // The first line lists the fields (REP_TITLE, a 50-byte string). The second is the row: the
    // quote and backslash come back escaped, and the text is decoded from CP950.
    EXPECT_EQ(dump.out, "{\"fields\":[{\"name\":\"REP_TITLE\",\"type\":\"string\",\"size\":50}]}\n"
                        "{\"REP_TITLE\":\"客戶區間商品數量表 \\\"年度\\\"\\\\\"}\n");
}

TEST(CdsTool, DumpWritesNumbersAsNumbersAndNullsAsNull)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("temp.cds").toStdString();
    DataPacket p;
    p.fields = {{"ID", FieldType::String, 10, true},
                {"QTY", FieldType::Float, 0, false},
                {"N", FieldType::LargeInt, 0, false},
                {"RAW", FieldType::Blob, 0, false}};
    // One row of real values and one row of nulls. The NaN in QTY must print as null, like a
    // missing value. int64 max must print exactly rather than rounded through a double.
    p.rows = {{TextCodec::utf8ToCp950("甲\t1"), -2.5, std::numeric_limits<int64_t>::max(), std::string("\x00\xff", 2)},
              {Variant(), std::numeric_limits<double>::quiet_NaN(), Variant(), Variant()}};
    DatasetFile::save(file, p);

    const ToolRun dump = cdstool({"dump", QString::fromStdString(file)});
    EXPECT_EQ(dump.exitCode, 0);
    const QStringList lines = dump.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // The tab inside ID is escaped as \t, and RAW's two bytes appear as base64 text.
    EXPECT_EQ(lines[1], "{\"ID\":\"甲\\t1\",\"QTY\":-2.5,\"N\":9223372036854775807,\"RAW\":\"AP8=\"}");
    EXPECT_EQ(lines[2], "{\"ID\":null,\"QTY\":null,\"N\":null,\"RAW\":null}");
}

TEST(CdsTool, BadUsageAndBadFilesFailWithAMessage)
{
    QTemporaryDir dir;
    const QString cut = dir.filePath("cut.cds");
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only nine bytes are written, so dump must report the file as cut short rather than print
        // a partial result.
        f.write("CPDS\r\n\x1a\n\x01", 9);
    }
    // Each case pairs the arguments with a fragment expected on stderr. Every case must exit
    // non-zero and leave stdout empty.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{}, "usage"},
        {{"dump"}, "usage"},
        {{"param", "T"}, "usage"},
        {{"param", "T", "-x", "f"}, "usage"},
        {{"frobnicate"}, "unknown command"},
        {{"dump", dir.filePath("missing.cds")}, "Cannot open file"},
        {{"dump", cut}, "cut short"},
        {{"param", "T", "-o", dir.filePath("no/such/dir.dat")}, "Cannot create file"},
    };
    for (const auto& [args, message] : cases) {
        const ToolRun run = cdstool(args);
        EXPECT_NE(run.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(message)) << args.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(CdsTool, HelpPrintsTheUsageAndWrongLinesExitWithTwo)
{
    const ToolRun help = cdstool({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("cdstool dump FILE")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("cdstool param TITLE -o FILE")) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty());
    // A missing command, an unknown one, and extra words after --help all exit with 2 and print
    // the usage on stderr. --help alone prints it on stdout and exits 0.
    for (const QStringList& wrong : {QStringList{}, QStringList{"frobnicate"}, QStringList{"--help", "dump"}}) {
        const ToolRun run = cdstool(wrong);
        EXPECT_EQ(run.exitCode, 2) << wrong.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage: cdstool dump FILE")) << run.err.toStdString();
    }
}
