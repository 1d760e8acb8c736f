#pragma once
// What a server's message says went wrong, so that the administrator's command can say what to
// do about it (the message itself is always shown too). Firebird's messages are English, one
// line per status entry.

#include <string>

namespace ServerMessages {

enum class Problem {
    Unreachable,  // no server at that address, or the name does not resolve
    Login,        // user name or password refused
    FileDenied,   // the server may not open the database file
    FileMissing,  // no database file at that path on the server
    NoSelect,     // no SELECT privilege on a table
    TableUnknown, // the table does not exist
    ColumnUnknown,
    NoPrivilege,  // a DDL privilege is missing (CREATE TABLE)
    Other,
};

Problem classify(const std::string& message);

// The message's lines indented by `indent`, for printing under a line of its own.
std::string indented(const std::string& message, const std::string& indent);

}
