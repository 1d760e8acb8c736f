// The program's locale: a character type that is not UTF-8 is replaced in the environment
// (which Qt applies again when it starts), in LC_ALL when that is what the environment sets,
// else in LC_CTYPE; a UTF-8 environment is left alone.

#include "Utf8Locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

const char* const Variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};

std::optional<std::string> env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Sets the three variables for the length of a test, then restores them and the locale.
class ScopedLocaleEnvironment {
public:
    explicit ScopedLocaleEnvironment(const std::map<std::string, std::string>& values)
    {
        for (const char* name : Variables) {
            saved_[name] = env(name);
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedLocaleEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::setlocale(LC_ALL, "");
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct LocaleCase {
    const char* name;
    std::map<std::string, std::string> environment;
    bool changed;
    // The variables afterwards (absent: unset).
    std::map<std::string, std::string> after;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class Utf8LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

}

TEST_P(Utf8LocaleTest, CharacterTypeEndsUpUtf8)
{
    const LocaleCase& c = GetParam();
    ScopedLocaleEnvironment scope(c.environment);
    EXPECT_EQ(Utf8Locale::ensure(), c.changed);
    EXPECT_TRUE(Utf8Locale::active());
    for (const char* name : Variables) {
        const auto expected = c.after.find(name);
        if (expected == c.after.end())
            EXPECT_EQ(env(name), std::nullopt) << name;
        else
            EXPECT_EQ(env(name), expected->second) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, Utf8LocaleTest,
    ::testing::Values(
        LocaleCase{"NothingSet", {}, true, {{"LC_CTYPE", "C.UTF-8"}}},
        LocaleCase{"LangC", {{"LANG", "C"}}, true, {{"LANG", "C"}, {"LC_CTYPE", "C.UTF-8"}}},
        LocaleCase{"LcAllPosix", {{"LC_ALL", "POSIX"}, {"LANG", "C.UTF-8"}}, true,
                   {{"LC_ALL", "C.UTF-8"}, {"LANG", "C.UTF-8"}}},
        // A locale this system does not have reads as "C".
        LocaleCase{"MissingLocale", {{"LANG", "xx_YY.ISO-8859-1"}}, true,
                   {{"LANG", "xx_YY.ISO-8859-1"}, {"LC_CTYPE", "C.UTF-8"}}},
        LocaleCase{"AlreadyUtf8", {{"LANG", "C.UTF-8"}}, false, {{"LANG", "C.UTF-8"}}},
        LocaleCase{"CtypeUtf8", {{"LC_CTYPE", "C.utf8"}}, false, {{"LC_CTYPE", "C.utf8"}}}),
    [](const auto& info) { return std::string(info.param.name); });
