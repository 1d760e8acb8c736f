#pragma once
// What a report is asked for, as the clerk gave it: the texts of the window's edits, or the
// batch command's options in the same form. The report engine turns them into the values of
// the run (ReportRules).

#include <QString>

struct ReportCriteria {
    QString dateFrom;  // first day of the period, in the short date format
    QString dateTo;    // last day of the period
    QString custFrom;  // first customer code as typed; blank for every customer
    QString custTo;    // last customer code as typed; blank for the first code alone
    QString minimum;   // minimum amount per customer as typed; blank for none
    QString remark;    // the header's remark as typed; empty for none
};
