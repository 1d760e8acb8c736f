/*
 * The indent opens the text and follows every newline, even a final one.
 */
#include "ServerMessages.h"

namespace ServerMessages {

std::string indented(const std::string& message, const std::string& indent)
{
    std::string out = indent;
    for (char c : message) {
        out += c;
        if (c == '\n')
            out += indent;
    }
    return out;
}

}
