/*
 * Copies the value byte by byte, adding a second quote after each quote.
 */
#include "SqlLiteral.h"

std::string sqlLiteral(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}
