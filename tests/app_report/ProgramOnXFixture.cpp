/*
 * Builds the test's world in SetUp: a virtual X display, a database on the loopback server holding
 * the shop's tables, and a connection to it. The other methods use env_ and database_, so SetUp
 * must run first. TearDown ends a still-running program first, then frees the rest.
 */
#include "ProgramOnXFixture.h"

#include "ParameterFile.h"
#include "ReportFixture.h"
#include "TestQtApp.h"

#include <filesystem>

void ProgramOnXFixture::SetUp()
{
    testQtApp();
    if (const QString tool = VirtualDisplay::missingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    if (!findTestServer())
        GTEST_SKIP() << "no loopback server: run scripts/firebird-server.sh start";
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_TRUE(display_->ready()) << "Xvfb did not start";

    env_ = std::make_unique<DbTestEnvironment>();
    database_ = env_->createDatabase(Engine::Server, databaseFile_);
    db_ = env_->connect(database_, Engine::Server);
    createPosTables(*db_);
}

void ProgramOnXFixture::TearDown()
{
    // The program is stopped before its database, relay and display go, so it cannot outlive what
    // it uses.
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished();
    }
    db_.reset();
    relay_.reset();
    env_.reset();
    display_.reset();
}

void ProgramOnXFixture::connectThroughARelay()
{
    const auto server = findTestServer();
    // The relay forwards to port 3050 on loopback; only the path after the colon in database_ is
    // kept.
    relay_ = std::make_unique<TcpRelay>("127.0.0.1", 3050);
    // "host:path" through the relay: "127.0.0.1/<port>:path".
    env_->writeConnection("127.0.0.1/" + std::to_string(relay_->port()) + database_.substr(database_.find(':')),
                          server->user, server->password);
}

void ProgramOnXFixture::installThePreviewAndParameters()
{
    const std::string exeDir = CUSTPROD_EXEDIR;
    copyIntoTheProgramsDirectory(exeDir + "/libRptPreview.so", "libRptPreview.so");
    std::filesystem::create_directories(env_->path("rtm"));
    copyIntoTheProgramsDirectory(exeDir + "/rtm/cust_prod.rtm", "rtm/cust_prod.rtm");
    writeParameterFile(env_->path("Tarnvik.dat"), "Title");
}

std::string ProgramOnXFixture::copyIntoTheProgramsDirectory(const std::string& built, const std::string& name)
{
    const std::string copy = env_->path(name);
    // An existing copy is kept, so repeated calls copy only once.
    if (!std::filesystem::exists(copy))
        std::filesystem::copy_file(built, copy);
    return copy;
}
