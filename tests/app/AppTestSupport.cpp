/*
 * Sets up what the app tests share: one QApplication owned by a gtest global environment, a
 * Firebird driver plug-in loaded once from the build directory to create fixture databases, and a
 * check for a running test server. AppTestDir is a temporary directory that receives a copy of the
 * plug-in and can hold driver and connection ini files, databases and a copy of the program.
 * useAsExeDir points the executable directory and the settings file at it until the destructor
 * clears both overrides. runProgram starts the copied program offscreen, with HOME and
 * XDG_CONFIG_HOME inside the directory.
 */
#include "AppTestSupport.h"

#include "DbxConfig.h"
#include "DbxDriverApi.h"
#include "ExeDir.h"
#include "IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

const std::string kBuiltExeDir = CUSTPROD_EXEDIR;

// The static's initializer runs once on first use. If it throws, the next call tries again,
// because a static whose initializer threw counts as not yet made. RTLD_LOCAL keeps the plug-in's
// symbols out of the global namespace.
IDbxDriver& fixtureDriver()
{
    // One driver for making fixture databases, kept for the whole test program.
    static IDbxDriver* driver = [] {
        const std::string library = kBuiltExeDir + "/libdbxfb.so";
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw std::runtime_error("cannot load " + library);
        auto entry = reinterpret_cast<DbxGetDriverFunc>(dlsym(handle, "getSQLDriverINTERBASE"));
        // A missing entry point and a driver that could not be made both end in the same error
        // below.
        IDbxDriver* made = entry ? entry("libfbclient.so.2") : nullptr;
        if (!made)
            throw std::runtime_error("the driver plug-in cannot load libfbclient.so.2");
        return made;
    }();
    return *driver;
}

void copyFile(const std::string& from, const std::string& to)
{
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}

namespace {

// One QApplication for the whole test program, gone before the process's static objects are
// destroyed (Qt's own input devices must outlive it).
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // argc and argv are static because QApplication keeps referring to them for its whole
        // life.
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialization, before any test runs. gtest owns the environment and
// calls SetUp before the first test and TearDown after the last.
const auto* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}

QApplication& testQtApp()
{
    // Valid only between QtEnvironment's SetUp and TearDown, while the application it made exists.
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

std::optional<TestServer> findTestServer()
{
    // Returns nullopt when the file is missing, its user is empty, or nothing accepts a connection
    // at the host on port 3050. The host defaults to 127.0.0.1.
    const std::string file = QDir::tempPath().toStdString() + "/cust_prod-firebird/server.ini";
    if (!std::filesystem::exists(file))
        return std::nullopt;
    TIniFile ini(file);
    TestServer server{ini.readString("server", "host", "127.0.0.1"), ini.readString("server", "user", ""),
                      ini.readString("server", "password", "")};
    if (server.user.empty())
        return std::nullopt;
    // A file left behind by a server that has since stopped is no server.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3050);
    // The && chain stops early. A host that is not an IPv4 literal (for example "localhost") makes
    // inet_pton return 0, so it counts as not listening and connect is never tried.
    const bool listening = probe >= 0 && ::inet_pton(AF_INET, server.host.c_str(), &address.sin_addr) == 1
        && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0)
        ::close(probe);
    if (!listening)
        return std::nullopt;
    return server;
}

AppTestDir::AppTestDir() : dir_(temp_.path().toStdString())
{
    if (!temp_.isValid())
        throw std::runtime_error("cannot make a temporary directory");
    // The plug-in sits beside whatever is later run from this directory, as it does in the built
    // directory.
    copyFile(kBuiltExeDir + "/libdbxfb.so", path("libdbxfb.so"));
}

AppTestDir::~AppTestDir()
{
    // Clears only the overrides this directory set, so a directory never used as the executable
    // directory leaves the global overrides alone.
    if (usedAsExeDir_) {
        ExeDir::setOverride({});
        DbxConfig::setSettingsFileOverride({});
    }
}

void AppTestDir::writeFile(const std::string& name, const std::string& content) const
{
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path(name));
}

void AppTestDir::writeDrivers(const std::string& libraryName, const std::string& vendorLib,
                              const std::string& getDriverFunc) const
{
    // The lines end in CR LF.
    writeFile("dbxdrivers.ini", "[Interbase]\r\nGetDriverFunc=" + getDriverFunc + "\r\nLibraryName=" + libraryName
                                    + "\r\nVendorLib=" + vendorLib + "\r\n");
}

void AppTestDir::writeConnection(const std::string& database, const std::string& user,
                                 const std::string& password) const
{
    writeFile("dbxconnections.ini",
              "[Dulmar]\r\nDriverName=Interbase\r\nDatabase=" + database + "\r\nRoleName=RoleName\r\nUser_Name="
                  + user + "\r\nPassword=" + password
                  + "\r\nServerCharSet=\r\nSQLDialect=3\r\nBlobSize=-1\r\nCommitRetain=False\r\n"
                    "WaitOnLocks=True\r\nErrorResourceFile=\r\nLocaleCode=0000\r\n"
                    "Interbase TransIsolation=ReadCommited\r\nTrim Char=False\r\n");
}

std::string AppTestDir::createDatabase(const std::string& name, const std::vector<std::string>& statements) const
{
    const std::string database = path(name);
    std::string error;
    // Made as sysdba with an empty password. With no statements, the database is returned without
    // connecting to it.
    if (!fixtureDriver().createDatabase(database, "sysdba", "", error))
        throw std::runtime_error("cannot create " + database + ": " + error);
    if (statements.empty())
        return database;
    auto connection = fixtureDriver().createConnection();
    if (!connection->connect(database, "sysdba", "", error))
        throw std::runtime_error("cannot open " + database + ": " + error);
    for (const std::string& sql : statements)
        if (!connection->execute(sql, {}, nullptr, error))
            throw std::runtime_error(sql + ": " + error);
    return database;
}

void AppTestDir::useAsExeDir()
{
    ExeDir::setOverride(dir_);
    DbxConfig::setSettingsFileOverride(path("home/.config/cust_prod/dbx.ini"));
    usedAsExeDir_ = true;
}

AppTestDir::Run AppTestDir::runProgram(int timeoutMs, const std::function<void(qint64)>& meanwhile)
{
    const std::string program = path("cust_prod");
    // The program is copied again on every call, so it always runs from this directory.
    copyFile(kBuiltExeDir + "/cust_prod", program);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No person can answer a box on the offscreen platform: the runtime writes it to
    // standard error instead of waiting.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", QString::fromStdString(path("home")));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(path("home/.config")));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QDir::tempPath());
    process.start(QString::fromStdString(program), {});
    // meanwhile gets the process id only once the process has started; a process that fails to
    // start never calls it.
    if (meanwhile && process.waitForStarted())
        meanwhile(process.processId());
    Run run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        // On timeout the process is killed and reaped, and finished stays false.
        process.kill();
        process.waitForFinished();
    }
    // A crash or a kill gives -1 instead of an exit code. Only standard error is kept.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}
