#pragma once
// What a server's failure means for the administrator's command, which says what to do about it
// (the message itself is always shown too). The classification is the system's one
// (ServerProblems: by the server's codes), the same the clerk's messages use.

#include "ServerProblems.h"

#include <string>
#include <vector>

namespace ServerMessages {

using Problem = ServerProblem;

inline Problem classify(const std::vector<long>& serverCodes, const std::string& message)
{
    return classifyFailure(serverCodes, message);
}

// The message's lines indented by `indent`, for printing under a line of its own.
std::string indented(const std::string& message, const std::string& indent);

}
