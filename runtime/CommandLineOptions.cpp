/*
 * Turns an argument list into option values and plain arguments according to a Syntax, and records
 * the first problem instead of throwing. parse walks the arguments once, and value() and isSet()
 * then read the map it filled.
 */
#include "CommandLineOptions.h"

#include <algorithm>

CommandLineOptions CommandLineOptions::parse(const std::vector<std::string>& arguments, const Syntax& syntax)
{
    CommandLineOptions result;
    // Stores the problem and returns a copy of the result, so parse ends at once with whatever it
    // had gathered before.
    auto fail = [&result](Problem problem, const std::string& argument) {
        result.problem_ = problem;
        result.argument_ = argument;
        return result;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A bare "--" or a lone "-" is not an option, so it counts as a plain argument. A
        // single-dash word such as "-v" is an option only when the syntax says so.
        const bool isOption = argument.rfind("--", 0) == 0 ? argument.size() > 2
                                                           : syntax.singleDashIsOption && argument.size() > 1
                                                                 && argument[0] == '-';
        if (!isOption) {
            if (!syntax.plainArguments)
                return fail(Problem::PlainArgument, argument);
            result.plain_.push_back(argument);
            continue;
        }
        // Only a long option carries its value after "=".
        const size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        // With no "=", substr(0, npos) keeps the whole argument, so "--from=today" gives "--from".
        // A short "-x=1" keeps its "=1" and is reported as unknown.
        const std::string name = argument.substr(0, equals);
        const auto known = std::find_if(syntax.options.begin(), syntax.options.end(),
                                        [&name](const Option& option) { return option.name == name; });
        if (known == syntax.options.end())
            return fail(Problem::UnknownOption, name);
        std::string value;
        if (!known->takesValue) {
            if (equals != std::string::npos)
                return fail(Problem::ValueForSwitch, name);
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken even when it starts with dashes, so "--from --to" sets
            // --from to "--to".
            value = arguments[++i];
        } else {
            return fail(Problem::MissingValue, name);
        }
        // Checked after the value is read, so a switch given twice also fails here.
        if (result.values_.count(name))
            return fail(Problem::GivenTwice, name);
        result.values_[name] = value;
        // The arguments after it are not examined, even if they are malformed.
        if (known->endsCommandLine)
            break;
    }
    return result;
}

std::string CommandLineOptions::value(const std::string& name) const
{
    const auto found = values_.find(name);
    return found == values_.end() ? std::string() : found->second;
}
