/*
 * Checks the running locale's codeset and, when it is not UTF-8, picks a UTF-8 locale for the same
 * language, writes it into the environment and applies it.
 */
#include "Utf8Locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <strings.h>

namespace {

bool isUtf8(const char* codeset)
{
    return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

// "zh_TW.Big5@modifier" -> "zh_TW"; "C" and "POSIX" have no UTF-8 form of their own name.
std::string languageOf(const char* locale)
{
    if (!locale)
        return {};
    std::string name = locale;
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return {};
    return name;
}

}

namespace Utf8Locale {

bool active()
{
    return isUtf8(nl_langinfo(CODESET));
}

bool ensure()
{
    // Adopts the environment's locale first, so that active() and the LC_CTYPE query below see
    // what the user set.
    std::setlocale(LC_ALL, "");
    if (active())
        return false;

    std::string wanted;
    const std::string language = languageOf(std::setlocale(LC_CTYPE, nullptr));
    if (!language.empty() && std::setlocale(LC_CTYPE, (language + ".UTF-8").c_str()))
        wanted = language + ".UTF-8";
    else if (std::setlocale(LC_CTYPE, "C.UTF-8"))
        wanted = "C.UTF-8";
    else
        return false; // no UTF-8 locale on this system: nothing better to choose

    const char* all = std::getenv("LC_ALL");
    // An empty LC_ALL overrides nothing, so only a non-empty one is replaced; otherwise LC_CTYPE
    // is set, which takes precedence over LANG.
    setenv(all && *all ? "LC_ALL" : "LC_CTYPE", wanted.c_str(), 1);
    std::setlocale(LC_ALL, "");
    return true;
}

}
