/*
 * Strips blanks and control bytes from both ends by moving two indices inward.
 */
#include "Trimmed.h"

namespace {

bool isTrimmedByte(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

}

std::string trimmed(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isTrimmedByte(text[begin]))
        ++begin;
    // Stops at begin, so an all-blank text gives an empty string.
    while (end > begin && isTrimmedByte(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}
