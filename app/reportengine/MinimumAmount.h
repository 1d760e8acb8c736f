#pragma once
// Whether a minimum amount, as typed, is one the database can compare the customers' totals
// with. The run puts it between quotes ("HAVING SUM(U_PRICE * QTY) < '...'") and the server
// converts it to a number; what the server cannot convert fails the run in the middle, after
// the report table was made. A front end that takes the minimum from a command line checks it
// first with this rule, the server's own: blanks (code 32) around it, an optional sign, digits
// with at most one decimal point, an optional exponent, and a value within a double's range.

#include <QString>

namespace ReportRules {

// True for a minimum the server takes, and for a blank one (no minimum at all).
bool isMinimumAmount(const QString& text);

}
