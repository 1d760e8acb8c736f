#pragma once
// The option syntax the headless commands share (cust_prod-report, cust_prod-admin): an
// option with a value takes it as the next argument ("--from today") or after "="
// ("--from=today"); a switch takes none; each option at most once. The commands word their
// own messages and exit statuses from the problem found here, and read the values themselves.

#include <map>
#include <string>
#include <vector>

class CommandLineOptions {
public:
    struct Option {
        std::string name;        // with its dashes: "--from", "-h"
        bool takesValue = false;
        bool endsCommandLine = false; // what follows is not read (--help)
    };

    struct Syntax {
        std::vector<Option> options;
        // Whether an argument that starts with a single dash is an option (else it is a plain
        // argument, such as a user name).
        bool singleDashIsOption = false;
        // Whether plain arguments are taken; when not, the first one is a problem.
        bool plainArguments = true;
    };

    enum class Problem {
        None,
        UnknownOption,   // `argument` is the option's name (without "=value")
        MissingValue,    // `argument` is the option: nothing followed it
        GivenTwice,      // `argument` is the option
        ValueForSwitch,  // `argument` is the switch given "=value"
        PlainArgument,   // `argument` is the plain argument not taken
    };

    // Reads `arguments` (without the program's name) from the first; stops at the first
    // problem, or after an option that ends the command line.
    static CommandLineOptions parse(const std::vector<std::string>& arguments, const Syntax& syntax);

    Problem problem() const { return problem_; }
    // The argument the problem is about.
    const std::string& argument() const { return argument_; }

    bool isSet(const std::string& name) const { return values_.count(name) > 0; }
    // The option's value; empty for a switch or an option not given.
    std::string value(const std::string& name) const;
    // The plain arguments, in their order.
    const std::vector<std::string>& plain() const { return plain_; }

private:
    Problem problem_ = Problem::None;
    std::string argument_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> plain_;
};
