#include "AdminCommandLine.h"

#include "CommandLineOptions.h"

namespace AdminCommandLine {

namespace {

Parsed wrong(std::string error)
{
    return {std::nullopt, std::move(error)};
}

}

std::string synopsis()
{
    return "usage: cust_prod-admin check\n"
           "       cust_prod-admin grant USER --password PW [--admin-user NAME] [--admin-password PW] [--admin-role ROLE]\n"
           "       cust_prod-admin sweep [--dry-run] [--admin-user NAME] [--admin-password PW] [--admin-role ROLE]\n"
           "       cust_prod-admin --help\n";
}

std::string usage()
{
    return synopsis() + "\n"
           "The shop administrator's command for cust_prod. It reads the configuration as the program\n"
           "does for the user who runs it: the files named in ~/.config/cust_prod/dbx.ini, else\n"
           "dbxconnections.ini and dbxdrivers.ini beside the program.\n"
           "\n"
           "  check   checks, one line each, what a report needs: the server, the login, the six tables\n"
           "          and their columns, a report table, the parameter file, the template, the preview\n"
           "          plug-in and the work directory. Exit status 0 when all pass, 1 otherwise.\n"
           "  grant   creates the Firebird user USER when missing and grants it what a report run\n"
           "          needs: SELECT on SAL_MASTER, SAL_SUB, SALBK_MASTER, SALBK_SUB, PROD_ITEM and\n"
           "          CUSTOMER, and CREATE TABLE. Needs an administrator's login.\n"
           "  sweep   drops the report tables (TMP_ + six digits + _ + digits) that runs which have\n"
           "          ended left behind, and lists them; a table of a run in progress is kept.\n"
           "          --dry-run lists without dropping. Needs a login that sees every attachment\n"
           "          (an administrator, or the database's owner).\n"
           "\n"
           "The administrator's login: --admin-user and --admin-password, else the environment's\n"
           "ISC_USER and ISC_PASSWORD; the role RDB$ADMIN is asked for unless --admin-role names\n"
           "another. Exit status 2: a wrong command line.\n";
}

Parsed parse(const std::vector<std::string>& args, const char* environmentUser, const char* environmentPassword)
{
    if (args.empty())
        return wrong("no command given");
    Arguments result;
    const std::string& name = args[0];
    if (name == "--help" || name == "-h" || name == "help") {
        if (args.size() > 1)
            return wrong("--help takes nothing else");
        result.command = Command::Help;
        return {result, {}};
    }
    if (name == "check")
        result.command = Command::Check;
    else if (name == "grant")
        result.command = Command::Grant;
    else if (name == "sweep")
        result.command = Command::Sweep;
    else
        return wrong("unknown command '" + name + "'");

    // The options each command takes, and whether they take a value.
    CommandLineOptions::Syntax syntax;
    const std::vector<CommandLineOptions::Option> login = {
        {"--admin-user", true, false}, {"--admin-password", true, false}, {"--admin-role", true, false}};
    if (result.command == Command::Grant)
        syntax.options = {{"--password", true, false}};
    else if (result.command == Command::Sweep)
        syntax.options = {{"--dry-run", false, false}};
    if (result.command != Command::Check)
        syntax.options.insert(syntax.options.end(), login.begin(), login.end());

    const CommandLineOptions options
        = CommandLineOptions::parse(std::vector<std::string>(args.begin() + 1, args.end()), syntax);
    const std::string& option = options.argument();
    switch (options.problem()) {
    case CommandLineOptions::Problem::None:
    case CommandLineOptions::Problem::PlainArgument: // plain arguments are taken
        break;
    case CommandLineOptions::Problem::UnknownOption:
        return wrong(name + ": unknown option '" + option + "'");
    case CommandLineOptions::Problem::GivenTwice:
        return wrong(name + ": " + option + " given twice");
    case CommandLineOptions::Problem::ValueForSwitch:
        return wrong(name + ": " + option + " takes no value");
    case CommandLineOptions::Problem::MissingValue:
        return wrong(name + ": " + option + " needs a value");
    }
    const std::vector<std::string>& positional = options.plain();

    if (result.command == Command::Grant) {
        if (positional.size() != 1)
            return wrong("grant takes exactly one USER");
        result.reportUser = positional[0];
        if (!options.isSet("--password"))
            return wrong("grant needs --password PW, the report user's password");
        result.reportPassword = options.value("--password");
        if (result.reportPassword.empty())
            return wrong("grant: the report user's password must not be empty");
    } else if (!positional.empty()) {
        return wrong(name + ": unexpected argument '" + positional[0] + "'");
    }
    result.dryRun = options.isSet("--dry-run");

    // check logs in as the program does, with the configuration's own login.
    if (result.command == Command::Check)
        return {result, {}};
    Login admin;
    admin.user = options.isSet("--admin-user") ? options.value("--admin-user") : (environmentUser ? environmentUser : "");
    admin.password = options.isSet("--admin-password") ? options.value("--admin-password")
                                                        : (environmentPassword ? environmentPassword : "");
    admin.role = options.isSet("--admin-role") ? options.value("--admin-role") : DefaultAdminRole;
    if (!admin.user.empty())
        result.admin = admin;
    else if (options.isSet("--admin-password") || options.isSet("--admin-role"))
        return wrong(name + ": --admin-password and --admin-role need --admin-user (or ISC_USER)");
    if (result.command == Command::Grant && !result.admin)
        return wrong("grant needs an administrator's login: --admin-user and --admin-password, or ISC_USER and "
                     "ISC_PASSWORD");
    return {result, {}};
}

}
