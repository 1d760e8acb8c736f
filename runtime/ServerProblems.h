#pragma once
// What went wrong, from a failure's server codes (EServerError, serverCodesOf) and, for failures
// that carry none (the system's and the program's own), its message. The one place that reads
// failures for their meaning: the clerk's messages (ClerkMessages) and the administrator's
// command both ask here. A server's words differ between its versions (Firebird 4 says "No
// permission for CREATE TABLE operation" where 3 says "There is no privilege for this
// operation"), its codes name the same failures on both; the words are read only where no
// code is known.

#include <string>
#include <vector>

enum class ServerProblem {
    None,                       // none of the failures below
    DiskFull,                   // no space left on a disk, or a quota reached
    WorkDirectory,              // the report's work directory cannot be made
    Unreachable,                // no server at that address, or the name does not resolve
    ConnectionLost,             // the connection broke during the work
    Login,                      // user name or password refused
    LockTimeOut,                // waited for another user's lock until the time-out, or a deadlock
    FileDenied,                 // the server (or the program) may not open a file
    FileMissing,                // no database file at that path on the server
    FileUnopened,               // the server could not open the database file, for another reason
    NoSelect,                   // no privilege on a table (SELECT)
    TableUnknown,               // the table does not exist
    ColumnUnknown,              // a column does not exist
    NoPrivilege,                // a DDL privilege is missing (CREATE TABLE)
    WireEncryptionRequired,     // the server requires wire encryption the client does not do
    WireEncryptionIncompatible, // the two sides' wire encryption settings exclude each other
};

ServerProblem classifyFailure(const std::vector<long>& serverCodes, const std::string& message);
