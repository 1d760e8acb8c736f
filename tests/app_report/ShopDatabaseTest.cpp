/*
 * Gives each test a fresh fixture database. SetUp starts the Qt app, skips server cases without a
 * loopback server, then creates and connects the database, makes the point-of-sale tables and
 * writes the parameter file.
 */
#include "ShopDatabaseTest.h"

#include "ParameterFile.h"
#include "ReportFixture.h"
#include "TestQtApp.h"

#include <utility>

ShopDatabaseTest::ShopDatabaseTest(std::string databaseName, std::string title)
    : databaseName_(std::move(databaseName))
    , title_(std::move(title))
{
}

void ShopDatabaseTest::SetUp()
{
    testQtApp();
    if (GetParam() == Engine::Server && !findTestServer())
        GTEST_SKIP() << "no loopback server: run scripts/firebird-server.sh start";
    env_ = std::make_unique<DbTestEnvironment>();
    database_ = env_->createDatabase(GetParam(), databaseName_);
    db_ = env_->connect(database_, GetParam());
    createPosTables(*db_);
    writeParameterFile(env_->path("Tarnvik.dat"), title_);
}

void ShopDatabaseTest::TearDown()
{
    // The connection is closed before the environment that holds its database.
    db_.reset();
    env_.reset();
}
