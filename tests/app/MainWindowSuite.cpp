/*
 * Holds one AppTestDir per suite as static state, made after the Qt application and freed at the
 * suite's end; each test builds its own window over it.
 */
#include "MainWindowSuite.h"

AppTestDir* MainWindowSuite::fixture_ = nullptr;
std::string MainWindowSuite::database_;

void MainWindowSuite::SetUpTestSuite()
{
    testQtApp();
    fixture_ = new AppTestDir;
}

void MainWindowSuite::TearDownTestSuite()
{
    delete fixture_;
    fixture_ = nullptr;
    // Cleared so the next suite starts without a stale database name.
    database_.clear();
}

void MainWindowSuite::newWindowOn(const std::string& database)
{
    window_.reset();
    fixture_->writeDrivers();
    fixture_->writeConnection(database);
    fixture_->useAsExeDir();
    window_ = std::make_unique<Tfrmcust_prod>();
}
