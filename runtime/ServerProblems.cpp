#include "ServerProblems.h"

#include <cerrno>
#include <initializer_list>

namespace {

// ISC codes, as the client library's status vectors carry them.
constexpr long iscDeadlock = 335544336;
constexpr long iscIoError = 335544344;
constexpr long iscNoPriv = 335544352;
constexpr long iscLogin = 335544472;
constexpr long iscLockTimeout = 335544510;
constexpr long iscShutdown = 335544528;
constexpr long iscFieldUnknown = 335544578;
constexpr long iscRelationUnknown = 335544580;
constexpr long iscConnLost = 335544648;
constexpr long iscNetworkError = 335544721;
constexpr long iscNetConnectError = 335544722;
constexpr long iscNetReadError = 335544726;
constexpr long iscNetWriteError = 335544727;
constexpr long iscIoOpenError = 335544734;
constexpr long iscLostDbConnection = 335544741;
constexpr long iscAttShutdown = 335544856;
constexpr long iscWirecryptIncompatible = 335545064;
constexpr long iscMissWirecrypt = 335545065;
constexpr long iscDynNoPriv = 335545094;       // Firebird 3: "There is no privilege for this operation"
constexpr long iscDsqlNoPrivDdl = 335545264;   // Firebird 4: "No permission for CREATE TABLE operation"

bool hasAny(const std::vector<long>& codes, std::initializer_list<long> wanted)
{
    for (long code : codes)
        for (long w : wanted)
            if (code == w)
                return true;
    return false;
}

bool says(const std::string& message, std::initializer_list<const char*> phrases)
{
    for (const char* phrase : phrases)
        if (message.find(phrase) != std::string::npos)
            return true;
    return false;
}

ServerProblem byCodes(const std::vector<long>& codes)
{
    // The more telling cause first: a full disk behind an I/O error is a full disk.
    if (hasAny(codes, {-ENOSPC, -EDQUOT}))
        return ServerProblem::DiskFull;
    if (hasAny(codes, {iscMissWirecrypt}))
        return ServerProblem::WireEncryptionRequired;
    if (hasAny(codes, {iscWirecryptIncompatible}))
        return ServerProblem::WireEncryptionIncompatible;
    if (hasAny(codes, {iscNetworkError, iscNetConnectError}) && !hasAny(codes, {iscNetReadError, iscNetWriteError}))
        return ServerProblem::Unreachable;
    if (hasAny(codes, {iscNetReadError, iscNetWriteError, iscConnLost, iscLostDbConnection, iscShutdown, iscAttShutdown}))
        return ServerProblem::ConnectionLost;
    if (hasAny(codes, {iscLogin}))
        return ServerProblem::Login;
    if (hasAny(codes, {iscLockTimeout, iscDeadlock}))
        return ServerProblem::LockTimeOut;
    if (hasAny(codes, {iscIoError, iscIoOpenError})) {
        if (hasAny(codes, {-EACCES, -EPERM}))
            return ServerProblem::FileDenied;
        if (hasAny(codes, {-ENOENT}))
            return ServerProblem::FileMissing;
        return ServerProblem::FileUnopened;
    }
    if (hasAny(codes, {iscNoPriv}))
        return ServerProblem::NoSelect;
    if (hasAny(codes, {iscRelationUnknown}))
        return ServerProblem::TableUnknown;
    if (hasAny(codes, {iscFieldUnknown}))
        return ServerProblem::ColumnUnknown;
    if (hasAny(codes, {iscDynNoPriv, iscDsqlNoPrivDdl}))
        return ServerProblem::NoPrivilege;
    return ServerProblem::None;
}

// Failures of the system and of the program itself, which reach the program as text only.
ServerProblem byWords(const std::string& message)
{
    if (says(message, {"No space left on device", "Disk quota exceeded"}))
        return ServerProblem::DiskFull;
    if (says(message, {"Cannot create the work directory"}))
        return ServerProblem::WorkDirectory;
    if (says(message, {"Permission denied"}))
        return ServerProblem::FileDenied;
    return ServerProblem::None;
}

// A message the program put together from several (a preview's error and the clean-up's after
// it) keeps the server's words but not its codes: only such a message is read for them.
ServerProblem byServerWords(const std::string& message)
{
    if (says(message, {"Unable to complete network request to host"}))
        return ServerProblem::Unreachable;
    if (says(message, {"Error reading data from the connection", "Error writing data to the connection",
                       "connection lost to database", "connection shutdown"}))
        return ServerProblem::ConnectionLost;
    return ServerProblem::None;
}

}

ServerProblem classifyFailure(const std::vector<long>& serverCodes, const std::string& message)
{
    const ServerProblem problem = byCodes(serverCodes);
    if (problem != ServerProblem::None)
        return problem;
    const ServerProblem system = byWords(message);
    if (system != ServerProblem::None || !serverCodes.empty())
        return system;
    return byServerWords(message);
}
