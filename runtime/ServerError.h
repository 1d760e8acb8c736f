#pragma once
// A failure reported by the database server, with the codes behind its message: its status
// vector's ISC codes, and a system error number the server gave as -errno, in their order.
// What a failure means is told by these (ServerProblems), not by its words, which differ
// between server versions. Reported as the ESQLError it is.

#include "Exception.h"

#include <string>
#include <vector>

class EServerError : public ESQLError {
public:
    EServerError(std::string message, std::vector<long> codes) : ESQLError(std::move(message)), codes_(std::move(codes)) {}
    const std::vector<long>& serverCodes() const noexcept { return codes_; }

private:
    std::vector<long> codes_;
};

// The server's codes behind `error`; empty for a failure of another kind.
inline std::vector<long> serverCodesOf(const std::exception& error)
{
    const auto* server = dynamic_cast<const EServerError*>(&error);
    return server ? server->serverCodes() : std::vector<long>();
}
