#pragma once
// A program of the build (the program itself or a main-window client) on an X server of the
// test's own, as the clerk's desk runs it, over a database on the loopback server
// (scripts/firebird-server.sh start) that holds the shop's tables. The program's directory is
// the test's folder (env_->dir()), which holds its connection settings.

#include "DbTestSupport.h"
#include "TcpRelay.h"
#include "VirtualDisplay.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ProgramOnXFixture : public ::testing::Test {
protected:
    explicit ProgramOnXFixture(std::string databaseFile) : databaseFile_(std::move(databaseFile)) {}

    // Skips without Xvfb, xdotool or the loopback server.
    void SetUp() override;
    // Ends the program if it still runs, then the rest in reverse order.
    void TearDown() override;

    // The program's connection goes through a relay of the test's, which can hold or cut
    // what passes.
    void connectThroughARelay();
    // The real preview plug-in and its template, and a parameter file, beside the program.
    void installThePreviewAndParameters();
    // `built` copied into the program's directory as `name` (once): the preview plug-in finds
    // the hand-off files by the running program's own directory. Its path there.
    std::string copyIntoTheProgramsDirectory(const std::string& built, const std::string& name);

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<DbTestEnvironment> env_;
    std::string database_;
    std::unique_ptr<TSQLConnection> db_;
    std::unique_ptr<TcpRelay> relay_;
    QProcess program_;

private:
    std::string databaseFile_;
};
