// cust_prod-admin: the shop administrator's command (check, grant, sweep). See
// AdminCommandLine.h for its command line and docs/admin.md for its use.

#include "AdminCommandLine.h"
#include "CheckCommand.h"
#include "GrantCommand.h"
#include "SweepCommand.h"

#include "DriverClients.h"
#include "Exception.h"
#include "Utf8Locale.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    Utf8Locale::ensure();
    QCoreApplication application(argc, argv);
    const DriverClients::EndAllOnReturn endClients;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const AdminCommandLine::Parsed parsed
        = AdminCommandLine::parse(args, std::getenv("ISC_USER"), std::getenv("ISC_PASSWORD"));
    if (!parsed.arguments) {
        std::fprintf(stderr, "cust_prod-admin: %s\n%sMore: cust_prod-admin --help\n", parsed.error.c_str(),
                     AdminCommandLine::synopsis().c_str());
        return 2;
    }
    const AdminCommandLine::Arguments& arguments = *parsed.arguments;
    try {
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
    return 1;
}
