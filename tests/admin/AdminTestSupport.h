#pragma once
// The administrator's command against fixture databases on the loopback server of
// scripts/firebird-server.sh: a temporary EXEDIR with a copy of cust_prod-admin and what it
// checks (the configuration files, the parameter file, the template, a stand-in preview
// plug-in), a home of its own, and a point-of-sale database owned by the test user, in which
// the server.ini's administrator holds the administrator role.

#include "DbTestSupport.h"
#include "SQLConnection.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

// The test server's administrator (admin_user, admin_password in server.ini); none when the
// server was started without one.
struct TestAdmin {
    std::string user;
    std::string password;
};
std::optional<TestAdmin> findTestAdmin();

// A connection with the given login, not read from any configuration file.
std::unique_ptr<TSQLConnection> directConnection(const std::string& database, const std::string& user,
                                                 const std::string& password, const std::string& role = {});

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class AdminToolDir {
public:
    // Skipped (reason set) without a server or its administrator.
    AdminToolDir();
    ~AdminToolDir();

    const std::string& skipReason() const { return skipReason_; }
    DbTestEnvironment& env() { return *env_; }
    const std::string& database() const { return database_; }
    const TestServer& server() const { return *server_; }
    const TestAdmin& admin() const { return *admin_; }
    // The database owner's connection (the test user's).
    TSQLConnection& owner() { return *owner_; }

    // The configuration's login: the connection file names this user.
    void configureLogin(const std::string& user, const std::string& password);
    // Runs the copy of cust_prod-admin with `args`; `extra` adds to its environment (which
    // otherwise holds no ISC_USER or ISC_PASSWORD); `input` is its standard input, which then
    // ends.
    ToolRun run(const QStringList& args, const QProcessEnvironment& extra = {}, const std::string& input = {}) const;
    // The path of the copy of cust_prod-admin, and the environment run() gives it.
    std::string toolPath() const { return env_->path("cust_prod-admin"); }
    QProcessEnvironment toolEnvironment(const QProcessEnvironment& extra = {}) const;
    // The environment's administrator login.
    QProcessEnvironment adminEnvironment() const;

    std::string homeDir() const { return env_->path("home"); }
    bool tableExists(const std::string& name);
    // Drops the Firebird user if it exists (the security database is shared by every test).
    void dropUserIfExists(const std::string& user);

private:
    std::string skipReason_;
    std::optional<TestServer> server_;
    std::optional<TestAdmin> admin_;
    std::unique_ptr<DbTestEnvironment> env_;
    std::string database_;
    std::unique_ptr<TSQLConnection> owner_;
};

// A user name no other test program uses: prefix + this process's id + a counter.
std::string uniqueUserName(const std::string& prefix);

// `text` counted: how many times `part` occurs in it.
int occurrences(const std::string& text, const std::string& part);
