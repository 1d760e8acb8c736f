#pragma once
// The report table of one run, dropped on every way out of the run: an error, a cancel, a
// signal, nothing to report, or the end after the preview or the files. The table is the
// run's own scratch space; nothing needs it once the run is over.
//
// A cancelled run's statement may have left the server's cancel pending on the attachment
// (a cancel that came between two statements hits the next one): the drop is then asked
// once more. A drop that fails (the server went away) leaves the table to the
// administrator's sweep, and says so: on standard error from the destructor, or to the
// caller of drop().

#include <string>

class ReportEngine;
class TSQLConnection;

class ReportTableGuard {
public:
    // `who` starts the line written when the table is left behind (the program's title).
    ReportTableGuard(ReportEngine& engine, TSQLConnection& connection, std::string who);
    ~ReportTableGuard();

    ReportTableGuard(const ReportTableGuard&) = delete;
    ReportTableGuard& operator=(const ReportTableGuard&) = delete;

    // Drops the table now, when the run made one and it is still there. Empty when it is
    // gone (or was never made), else what stopped the drop; the caller tells it then, and the
    // destructor tries no more.
    std::string drop() noexcept;

private:
    ReportEngine& engine_;
    TSQLConnection& connection_;
    std::string who_;
    bool tried_ = false;
};
