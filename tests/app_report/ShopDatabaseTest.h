#pragma once
// The set-up the report run's tests and the batch command's tests share: a temporary EXEDIR
// (DbTestEnvironment) with a fixture database for the engine of the test's parameter, holding
// the point-of-sale tables, and the parameter file with the report's title. The loopback
// server's cases skip when scripts/firebird-server.sh did not start one.

#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ShopDatabaseTest : public ::testing::TestWithParam<Engine> {
protected:
    // `databaseName`: the database file's name; `title`: REP_TITLE of the parameter file, in
    // the data layer's bytes.
    ShopDatabaseTest(std::string databaseName, std::string title);

    // A derived fixture calls this first and returns at once when IsSkipped().
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<DbTestEnvironment> env_;
    std::string database_;            // the database's "Database" value
    std::unique_ptr<TSQLConnection> db_; // the test's own connection to it

private:
    std::string databaseName_;
    std::string title_;
};
