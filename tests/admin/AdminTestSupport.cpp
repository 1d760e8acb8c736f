/*
 * Test fixtures for the administrator command: it reads the server's administrator login, opens
 * connections with an explicit login, makes per-process user names and counts substrings in tool
 * output. AdminToolDir's constructor builds everything in a fixed order: it finds the server and
 * its administrator, creates the database and its tables, grants the administrator role, then
 * copies the executable, template and preview library beside it and writes the parameter file.
 * When either lookup fails, it returns early with only skipReason_ set, so env_ and owner_ stay
 * null and no other member may be used. run() starts the copied tool in an environment that begins
 * empty.
 */
#include "AdminTestSupport.h"

#include "DatasetFile.h"
#include "IniFile.h"
#include "ReportFixture.h"
#include "TextCodec.h"
#include "Big5.h"
#include "ParameterFile.h"

#include <QProcess>

#include <filesystem>
#include <unistd.h>

std::optional<TestAdmin> findTestAdmin()
{
    const std::string file = testServerInfoFile();
    if (!std::filesystem::exists(file))
        return std::nullopt;
    const TIniFile ini(file);
    // A missing key reads as an empty string, so a server.ini without admin_user gives no
    // administrator, while an empty password is still accepted.
    TestAdmin admin{ini.readString("server", "admin_user", ""), ini.readString("server", "admin_password", "")};
    if (admin.user.empty())
        return std::nullopt;
    return admin;
}

std::unique_ptr<TSQLConnection> directConnection(const std::string& database, const std::string& user,
                                                 const std::string& password, const std::string& role)
{
    auto connection = std::make_unique<TSQLConnection>();
    connection->setDriverName("Interbase");
    connection->setGetDriverFunc("getSQLDriverINTERBASE");
    connection->setLibraryName(DbTestEnvironment::driverLibrary());
    connection->setVendorLib("libfbclient.so.2");
    connection->setLoginPrompt(false);
    connection->params().setValue("Database", database);
    connection->params().setValue("User_Name", user);
    connection->params().setValue("Password", password);
    // The role is set only when one is given, so the default argument logs in with no role.
    if (!role.empty())
        connection->params().setValue("RoleName", role);
    // The connection is returned already open, so a bad login or an unreachable server surfaces
    // here rather than at first use.
    connection->open();
    return connection;
}

std::string uniqueUserName(const std::string& prefix)
{
    static int counter = 0;
    // The process id keeps concurrent test programs apart in the server's shared security
    // database, and the counter keeps calls apart within one process, e.g. prefix "CPRPT" with pid
    // 4242 gives "CPRPT4242_1" and then "CPRPT4242_2".
    return prefix + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search resumes after the end of each match, so overlaps are not counted: "aa" in "aaaa"
    // counts 2, not 3.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

AdminToolDir::AdminToolDir()
{
    server_ = findTestServer();
    if (!server_) {
        skipReason_ = "no loopback server: run scripts/firebird-server.sh start";
        return;
    }
    admin_ = findTestAdmin();
    if (!admin_) {
        skipReason_ = "the loopback server has no administrator test user: start it with scripts/firebird-server.sh";
        return;
    }
    env_ = std::make_unique<DbTestEnvironment>();
    database_ = env_->createDatabase(Engine::Server, "admin.fdb");
    owner_ = env_->connect(database_, Engine::Server);
    createPosTables(*owner_);
    // The administrator of this database, as a shop's SYSDBA or a user given the role.
    owner_->execute("GRANT RDB$ADMIN TO USER " + admin_->user, {});

    // What the check looks at beside the executable.
    const std::string exeDir = std::string(CUSTPROD_EXEDIR);
    std::filesystem::copy_file(exeDir + "/cust_prod-admin", env_->path("cust_prod-admin"));
    std::filesystem::copy_file(ADMIN_TEST_PREVIEW, env_->path("libRptPreview.so"));
    std::filesystem::create_directories(env_->path("rtm"));
    std::filesystem::copy_file(std::string(CUSTPROD_SOURCE_DIR) + "/rtm/cust_prod.rtm", env_->path("rtm/cust_prod.rtm"));
    writeParameterFile(env_->path("Tarnvik.dat"), big5("測試商行"));
    // HOME and the XDG paths that toolEnvironment hands the tool point under this directory.
    std::filesystem::create_directories(homeDir());
}

AdminToolDir::~AdminToolDir()
{
    // The owner's connection is closed before the environment that holds its database is torn
    // down.
    owner_.reset();
}

void AdminToolDir::configureLogin(const std::string& user, const std::string& password)
{
    env_->writeConnection(database_, user, password);
}

QProcessEnvironment AdminToolDir::adminEnvironment() const
{
    QProcessEnvironment environment;
    environment.insert("ISC_USER", QString::fromStdString(admin_->user));
    environment.insert("ISC_PASSWORD", QString::fromStdString(admin_->password));
    return environment;
}

QProcessEnvironment AdminToolDir::toolEnvironment(const QProcessEnvironment& extra) const
{
    // The environment starts empty, so nothing from the test process leaks in; ISC_USER and
    // ISC_PASSWORD reach the tool only through `extra`.
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/bin:/bin");
    environment.insert("HOME", QString::fromStdString(homeDir()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(homeDir() + "/.config"));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(homeDir() + "/.local/share"));
    environment.insert("LC_ALL", "C.UTF-8");
    // Entries in `extra` replace the fixed ones with the same key.
    environment.insert(extra);
    return environment;
}

ToolRun AdminToolDir::run(const QStringList& args, const QProcessEnvironment& extra, const std::string& input) const
{
    QProcess process;
    process.setProcessEnvironment(toolEnvironment(extra));
    process.start(QString::fromStdString(toolPath()), args);
    if (process.waitForStarted()) {
        process.write(input.data(), qint64(input.size()));
        process.closeWriteChannel();
    }
    ToolRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

bool AdminToolDir::tableExists(const std::string& name)
{
    const DataPacket rows = owner_->query("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
                                          {DbxParam::fromText(name)});
    // The name is compared as stored in the catalogue, so unquoted table names must be passed in
    // upper case.
    return rows.rows.at(0).at(0).asInteger() > 0;
}

void AdminToolDir::dropUserIfExists(const std::string& user)
{
    // The administrator role is needed to read SEC$USERS and to drop users, and a fresh connection
    // is opened on each call.
    auto admin = directConnection(database_, admin_->user, admin_->password, "RDB$ADMIN");
    if (!admin->query("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = ?", {DbxParam::fromText(user)}).rows.empty())
        admin->execute("DROP USER " + user, {});
}
