#pragma once
// A test suite of the main window: the window over fixture databases that the suite makes
// once, in a temporary EXEDIR (AppTestDir) that lives from the suite's start to its end.

#include "AppTestSupport.h"
#include "Tfrmcust_prod.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MainWindowSuite : public ::testing::Test {
protected:
    // The Qt application and the suite's directory: a suite's own SetUpTestSuite calls this
    // first, then makes its databases in fixture_.
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The directory as this test's EXEDIR, its configuration naming `database`, and a new
    // main window over it, not shown yet (the window before it goes first).
    void newWindowOn(const std::string& database);

    static AppTestDir* fixture_;
    static std::string database_;
    std::unique_ptr<Tfrmcust_prod> window_;
};
