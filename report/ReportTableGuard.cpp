#include "ReportTableGuard.h"

#include "Exception.h"
#include "ReportEngine.h"
#include "SQLConnection.h"

#include <cstdio>
#include <exception>

ReportTableGuard::ReportTableGuard(ReportEngine& engine, TSQLConnection& connection, std::string who)
    : engine_(engine), connection_(connection), who_(std::move(who))
{
}

ReportTableGuard::~ReportTableGuard()
{
    // A drop asked for already and failed was told by its caller.
    if (!engine_.tableMade() || tried_)
        return;
    const std::string table = engine_.values().TMPTABLE;
    const std::string error = drop();
    if (error.empty())
        return;
    std::fprintf(stderr, "%s: the report table %s is left in the database: %s\n", who_.c_str(), table.c_str(),
                 error.c_str());
    std::fflush(stderr);
}

std::string ReportTableGuard::drop() noexcept
{
    if (!engine_.tableMade())
        return {};
    tried_ = true;
    const bool cancelled = connection_.cancelRequested();
    connection_.clearCancel();
    // A statement the server would not stop had its attachment cut, and the server ended the
    // attachment's work with it: the table is reached through a new one.
    if (connection_.cutToCancel()) {
        try {
            connection_.reopenIfLost();
        } catch (const std::exception& error) {
            return error.what();
        }
    }
    for (int attempt = 0;; ++attempt) {
        try {
            if (connection_.lost())
                throw EDatabaseError("the connection is lost");
            engine_.dropTable();
            return {};
        } catch (const ERunCancelled& error) {
            if (attempt > 0 || !cancelled)
                return error.what();
        } catch (const EDatabaseError& error) {
            // The server's word for its pending cancel, met by the first statement after it.
            if (attempt > 0 || !cancelled || std::string(error.what()).find("cancelled") == std::string::npos)
                return error.what();
        } catch (const std::exception& error) {
            return error.what();
        } catch (...) {
            return "unknown error";
        }
    }
}
