#include "ServerMessages.h"

namespace ServerMessages {

namespace {
bool has(const std::string& message, const char* text)
{
    return message.find(text) != std::string::npos;
}
}

Problem classify(const std::string& message)
{
    if (has(message, "Unable to complete network request"))
        return Problem::Unreachable;
    if (has(message, "user name and password are not defined"))
        return Problem::Login;
    if (has(message, "I/O error") && (has(message, "Permission denied") || has(message, "Operation not permitted")))
        return Problem::FileDenied;
    if (has(message, "I/O error") && has(message, "No such file or directory"))
        return Problem::FileMissing;
    if (has(message, "no permission for"))
        return Problem::NoSelect;
    if (has(message, "Table unknown"))
        return Problem::TableUnknown;
    if (has(message, "Column unknown"))
        return Problem::ColumnUnknown;
    if (has(message, "no privilege for this operation"))
        return Problem::NoPrivilege;
    return Problem::Other;
}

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
