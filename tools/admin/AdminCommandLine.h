#pragma once
// The command line of cust_prod-admin:
//
//   cust_prod-admin check
//   cust_prod-admin grant USER --password PW [ADMIN LOGIN]
//   cust_prod-admin sweep [--dry-run] [ADMIN LOGIN]
//   cust_prod-admin --help
//
// ADMIN LOGIN: --admin-user NAME, --admin-password PW, --admin-role ROLE; the first two fall
// back to the environment's ISC_USER and ISC_PASSWORD, the client library's own variables
// (a password in the environment is not shown by ps, one on the command line is). Options
// take their value as the next argument or after "=".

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
    // grant: the report user and its password.
    std::string reportUser;
    std::string reportPassword;
    // sweep: list what would be dropped, drop nothing.
    bool dryRun = false;
    // The administrator's login, when given by options or the environment.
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

// `args` without the program name; `environmentUser` and `environmentPassword` are ISC_USER
// and ISC_PASSWORD (null when unset).
Parsed parse(const std::vector<std::string>& args, const char* environmentUser, const char* environmentPassword);

// The command's forms, one line each (after a wrong command line).
std::string synopsis();
// The text of --help (English, like the man page), ending with a newline.
std::string usage();

}
