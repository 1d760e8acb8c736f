#pragma once
// Trimming of byte strings, without Qt (the driver plug-in uses it too).

#include <string>
#include <string_view>

// The text without the bytes of code 32 or below at either end: blanks, tabs, line ends and
// the NUL and blank padding of CHAR columns. Bytes of 0x80 and above (Big5, UTF-8) are kept.
std::string trimmed(std::string_view text);
