#pragma once
// One report without a window: the connection the program would open for this user, the run
// through the report engine (the window's statements, in the window's order), the outputs
// through the preview's engine, and the report table dropped.
//
// Exit status: 0 written; 3 nothing to report (nothing written); 2 a wrong command line or
// criteria (nothing done in the database); 1 any other failure, the time limit among them;
// 130 stopped by SIGINT, 143 by SIGTERM or SIGHUP (BatchStop). The table is dropped and the
// targets stay as they were on every way but 0. Messages go to standard error, their first
// line in Traditional Chinese.

#include "BatchOptions.h"

#include <QString>

namespace BatchStatus {
inline constexpr int Written = 0;
inline constexpr int Failed = 1;
inline constexpr int WrongCommandLine = 2;
inline constexpr int NothingToReport = 3;
}

namespace BatchReport {

// The report's name, the main window's caption: the header record's first field.
inline const QString caption = QStringLiteral("客戶區間商品數量表");

// Runs the report of `options`; progress lines on standard error when `showProgress`.
int run(const BatchOptions& options, bool showProgress);

// Writes a message to standard error.
void tell(const QString& message);

}
