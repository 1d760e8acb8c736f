#pragma once
// The program's texts (the window title, file names, messages) are Unicode and reach the
// window system and the terminal through the C library's locale: the window title's WM_NAME is
// converted to the locale's character set, and in the "C" locale (LANG unset, as under some
// session managers, cron or `env -i`) Chinese characters come out garbled. So the program
// makes sure of a UTF-8 character type before Qt starts, keeping the user's language.

namespace Utf8Locale {

// When the environment's character type (LC_ALL, else LC_CTYPE, else LANG) is not UTF-8,
// sets it to the same language in UTF-8 (zh_TW.Big5 becomes zh_TW.UTF-8) or, where that
// locale does not exist, C.UTF-8: in LC_ALL when the environment sets LC_ALL, else in
// LC_CTYPE. The environment is changed, not only the running locale, because Qt applies the
// environment's locale again when it starts. Returns true when it changed anything.
bool ensure();

// True when the running locale's character type is UTF-8.
bool active();

}
