#pragma once
// The batch command's command line:
//
//   cust_prod-report --from DATE --to DATE [--cust-from CODE] [--cust-to CODE]
//                    [--minimum AMOUNT] [--remark TEXT] [--pdf FILE] [--xlsx FILE] [--csv FILE]
//                    [--timeout SECONDS]
//
// DATE is yyyy/mm/dd, yyyy-mm-dd, "today" or "yesterday". An option's value may also follow
// an "=" ("--from=today"). The criteria are handed on as the window's edits would hold them;
// the report engine's rules read them (ReportRules): the dates through the short date format,
// the customer range, the minimum amount.

#include "ReportCriteria.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

struct BatchOptions {
    bool help = false;
    ReportCriteria criteria;
    QString remark;      // empty: no remark
    QString pdf, xlsx, csv; // empty: not asked for
    int timeoutSeconds = 0; // the whole run's time limit; 0: none
};

// A command line that cannot be run; what() is the message, Traditional Chinese first.
class BatchUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace BatchCommandLine {

// Reads the arguments (without the program's name); `today` stands for "today". Throws
// BatchUsageError naming the option or the value that is wrong.
BatchOptions parse(const QStringList& arguments, QDate today);

// The text of --help.
QString helpText();

}
