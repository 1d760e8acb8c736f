/*
 * Turns the admin command's arguments into an Arguments value or an error text, and holds the
 * synopsis and the help text. parse reads the command word first, builds the option syntax that
 * command takes, refuses password options before anything else is read, then hands the rest to
 * CommandLineOptions and turns its problems into messages. The administrator's login is filled in
 * only for grant and sweep, from --admin-user or the environment's user, and its password is left
 * empty. Every refusal returns no Arguments.
 */
#include "AdminCommandLine.h"

#include "CommandLineOptions.h"

namespace AdminCommandLine {

namespace {

// The form every refusal takes: no arguments and the reason.
Parsed wrong(std::string error)
{
    return {std::nullopt, std::move(error)};
}

}

std::string synopsis()
{
    return "usage: cust_prod-admin check\n"
           "       cust_prod-admin grant USER [--admin-user NAME] [--admin-role ROLE]\n"
           "       cust_prod-admin sweep [--dry-run] [--include-unmarked] [--admin-user NAME] [--admin-role ROLE]\n"
           "       cust_prod-admin --help\n";
}

std::string usage()
{
    // ReportPasswordVariable is spliced in, so the help names the same variable as the refusal of
    // --password does.
    return synopsis() + "\n"
           "The shop administrator's command for cust_prod. It reads the configuration as the program\n"
           "does for the user who runs it: the files named in ~/.config/cust_prod/dbx.ini, else\n"
           "dbxconnections.ini and dbxdrivers.ini beside the program (in the package, links to the\n"
           "files in /etc/cust_prod).\n"
           "\n"
           "  check   checks, one line each, what a report needs: the server, the login, the six tables\n"
           "          and their columns, the working table, the parameter file, the template, the\n"
           "          preview plug-in and the work directory. Exit status 0 when all pass, 1 otherwise.\n"
           "  grant   creates the Firebird user USER when missing and grants it what a report run\n"
           "          needs: SELECT on SAL_MASTER, SAL_SUB, SALBK_MASTER, SALBK_SUB, PROD_ITEM and\n"
           "          CUSTOMER, and SELECT, INSERT, UPDATE, DELETE on the runs' working table\n"
           "          CUST_PROD_REPORT (a global temporary table), which it makes when missing.\n"
           "          Needs an administrator's login.\n"
           "          A new user's password: the environment's " + std::string(ReportPasswordVariable) + ", else\n"
           "          standard input (asked for, twice and without echo, on a terminal).\n"
           "  sweep   drops the per-run report tables (TMP_ + six digits + _ + digits) that runs which\n"
           "          have ended left behind, and lists them; a table of a run in progress is kept, a\n"
           "          table without a run's mark is only listed unless --include-unmarked is given.\n"
           "          --dry-run lists without dropping. Needs a login that sees every attachment\n"
           "          (an administrator, or the database's owner).\n"
           "\n"
           "The administrator's login: --admin-user, else the environment's ISC_USER; its password\n"
           "from the environment's ISC_PASSWORD, else standard input (asked for without echo on a\n"
           "terminal). The role RDB$ADMIN is asked for unless --admin-role names another. Passwords\n"
           "are never taken from the command line, which every user of the machine can read.\n"
           "Exit status 2: a wrong command line.\n";
}

Parsed parse(const std::vector<std::string>& args, const char* environmentUser)
{
    if (args.empty())
        return wrong("no command given");
    Arguments result;
    const std::string& name = args[0];
    // Help is recognised only as the first argument and only on its own; "check --help" reaches
    // the option parser and is refused there as an unknown option.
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
        {"--admin-user", true, false}, {"--admin-role", true, false}};
    // check takes no options, sweep takes its two switches and the login options, and grant takes
    // only the login options, so an --admin-user given to check is an unknown option.
    if (result.command == Command::Sweep)
        syntax.options = {{"--dry-run", false, false}, {"--include-unmarked", false, false}};
    if (result.command != Command::Check)
        syntax.options.insert(syntax.options.end(), login.begin(), login.end());

    // A password on the command line is refused before anything else is read: every user of
    // the machine can read it (ps).
    for (size_t i = 1; i < args.size(); ++i) {
        // Cutting at the first '=' catches both "--password=x" and "--password x"; without '='
        // find gives npos and the whole argument is compared. A value of another option is checked
        // too, so "--admin-user --password" is refused here.
        const std::string option = args[i].substr(0, args[i].find('='));
        if (option == "--password")
            return wrong(name + ": --password is not taken: a password on the command line can be read by every "
                                "user of the machine (ps). Give the report user's password in the environment's "
                         + std::string(ReportPasswordVariable) + ", or on standard input (asked for on a terminal)");
        if (option == "--admin-password")
            return wrong(name + ": --admin-password is not taken: a password on the command line can be read by "
                                "every user of the machine (ps). Give the administrator's password in the "
                                "environment's ISC_PASSWORD, or on standard input (asked for on a terminal)");
    }

    // args[0], the command word, is left out.
    const CommandLineOptions options
        = CommandLineOptions::parse(std::vector<std::string>(args.begin() + 1, args.end()), syntax);
    // The argument the problem concerns, used in each message below.
    const std::string& option = options.argument();
    switch (options.problem()) {
    case CommandLineOptions::Problem::None:
    // Plain arguments are collected in plain() and judged below for each command.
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

    // grant needs exactly one USER, so "grant" alone or "grant a b" is refused; the other commands
    // take none.
    if (result.command == Command::Grant) {
        if (positional.size() != 1)
            return wrong("grant takes exactly one USER");
        result.reportUser = positional[0];
    } else if (!positional.empty()) {
        return wrong(name + ": unexpected argument '" + positional[0] + "'");
    }
    // For check and grant these stay unset, since their syntax does not contain the switches and
    // would have refused them.
    result.dryRun = options.isSet("--dry-run");
    result.includeUnmarked = options.isSet("--include-unmarked");

    // check logs in as the program does, with the configuration's own login.
    if (result.command == Command::Check)
        return {result, {}};
    Login admin;
    // The option wins over ISC_USER; a null environmentUser and an empty one both mean no user.
    admin.user = options.isSet("--admin-user") ? options.value("--admin-user") : (environmentUser ? environmentUser : "");
    admin.role = options.isSet("--admin-role") ? options.value("--admin-role") : DefaultAdminRole;
    // Without a user, sweep goes on with no admin login, but a role on its own is refused; only
    // grant demands a login.
    if (!admin.user.empty())
        result.admin = admin;
    else if (options.isSet("--admin-role"))
        return wrong(name + ": --admin-role needs --admin-user (or ISC_USER)");
    if (result.command == Command::Grant && !result.admin)
        return wrong("grant needs an administrator's login: --admin-user or ISC_USER, and the password in "
                     "ISC_PASSWORD or on standard input");
    return {result, {}};
}

}
