#pragma once
// The command line of cust_prod-admin:
//
//   cust_prod-admin check
//   cust_prod-admin grant USER [ADMIN LOGIN]
//   cust_prod-admin sweep [--dry-run] [--include-unmarked] [ADMIN LOGIN]
//   cust_prod-admin --help
//
// ADMIN LOGIN: --admin-user NAME (else the environment's ISC_USER), --admin-role ROLE. Options
// take their value as the next argument or after "=". No password is taken from the command
// line, which every user of the machine reads in ps and /proc: --password and --admin-password
// are refused, naming the ways that keep it out of sight (PasswordInput.h).

#include <optional>
#include <string>
#include <vector>

namespace AdminCommandLine {

enum class Command { Help, Check, Grant, Sweep };

// A database login that replaces the configuration's user, password and role.
struct Login {
    std::string user;
    std::string password;
    std::string role;
};

struct Arguments {
    Command command = Command::Help;
    // grant: the report user.
    std::string reportUser;
    // sweep: list what would be dropped, drop nothing.
    bool dryRun = false;
    // sweep: drop tables of the report's name without a run's mark too.
    bool includeUnmarked = false;
    // The administrator's login, when given by options or the environment; its password is
    // read afterwards (PasswordInput.h).
    std::optional<Login> admin;
};

struct Parsed {
    std::optional<Arguments> arguments;
    // Why the command line is wrong (empty when it is right).
    std::string error;
};

// The role an administrator's login asks for unless --admin-role names another: the
// database's administrator role (granted to a user in one database, it gives that user the
// rights of the server's administrator there; a role the user lacks is ignored by the server).
inline constexpr const char* DefaultAdminRole = "RDB$ADMIN";

// The environment variable that may hold a new report user's password for grant.
inline constexpr const char* ReportPasswordVariable = "CUST_PROD_PASSWORD";

// `args` without the program name; `environmentUser` is ISC_USER (null when unset).
Parsed parse(const std::vector<std::string>& args, const char* environmentUser);

// The command's forms, one line each (after a wrong command line).
std::string synopsis();
// The text of --help (English, like the man page), ending with a newline.
std::string usage();

}
