// cust_prod-admin: the shop administrator's command (check, grant, sweep). See
// AdminCommandLine.h for its command line and docs/admin.md for its use.

#include "AdminCommandLine.h"
#include "CheckCommand.h"
#include "GrantCommand.h"
#include "PasswordInput.h"
#include "SweepCommand.h"

#include "CoreDumps.h"
#include "DriverClients.h"
#include "Exception.h"
#include "Utf8Locale.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // This is done first, before any password is read or held.
    CoreDumps::disable();
    Utf8Locale::ensure();
    QCoreApplication application(argc, argv);
    // The object lives for the whole of main, so its destructor runs on every return below.
    const DriverClients::EndAllOnReturn endClients;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // ISC_USER is passed as given. It is a null pointer when the variable is unset.
    const AdminCommandLine::Parsed parsed = AdminCommandLine::parse(args, std::getenv("ISC_USER"));
    if (!parsed.arguments) {
        std::fprintf(stderr, "cust_prod-admin: %s\n%sMore: cust_prod-admin --help\n", parsed.error.c_str(),
                     AdminCommandLine::synopsis().c_str());
        // Status 2 marks a wrong command line, and so does a missing password below.
        return 2;
    }
    AdminCommandLine::Arguments arguments = *parsed.arguments;
    // A password is sought only when the command line carries an administrator login. It is asked
    // for once, since it is an existing password.
    if (arguments.admin) {
        std::string error;
        const std::optional<std::string> password = PasswordInput::read(
            "ISC_PASSWORD", "管理員 " + arguments.admin->user + " 的密碼 / Password of " + arguments.admin->user + ": ",
            false, error);
        if (!password) {
            std::fprintf(stderr,
                         "cust_prod-admin: 沒有管理員的密碼：請設定環境變數 ISC_PASSWORD，或由標準輸入提供。\n"
                         "cust_prod-admin: no password for the administrator %s (%s): set ISC_PASSWORD, or give it "
                         "on standard input\n",
                         arguments.admin->user.c_str(), error.c_str());
            return 2;
        }
        arguments.admin->password = *password;
    }
    try {
        // Each command returns its own exit status. An exception thrown from any of them is
        // printed, and the exit status is then 1.
        switch (arguments.command) {
        case AdminCommandLine::Command::Help:
            std::fputs(AdminCommandLine::usage().c_str(), stdout);
            return 0;
        case AdminCommandLine::Command::Check:
            return runCheck();
        case AdminCommandLine::Command::Grant:
            return runGrant(arguments);
        case AdminCommandLine::Command::Sweep:
            return runSweep(arguments);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cust_prod-admin: %s\n", error.what());
    }
    // This is reached after a caught exception, or for a command value the switch does not list.
    return 1;
}
