#pragma once
// The minimum amount per customer as the clerk types it, checked before anything is done in
// the database. The run puts it between quotes ("HAVING SUM(U_PRICE * QTY) < '...'"), where
// the server converts it to a number; what the server cannot convert used to fail the run in
// the middle, after the report table was made, and "1,000", as a clerk writes a thousand,
// was such a text.

#include <QString>

#include <string>

namespace ReportRules {

// The field's label, which messages about the minimum name.
inline constexpr const char* MinimumAmountLabel = "篩選額度";

// The longest plain form the server converts to a number for the comparison; a longer one it
// refuses ("string right truncation, expected length 52") after the whole table was built.
inline constexpr int MinimumAmountLongest = 52;

// The plain form of a typed minimum, as it goes into the statement: empty for a blank text
// (no minimum); else an optional minus sign, the digits without thousands separators and the
// decimal part ("1,000" -> "1000", "+5" -> "5", "-250.50" -> "-250.50", ".5" -> "0.5").
// Taken: blanks around it, an optional sign, digits either plain or grouped by three with
// commas, an optional decimal point with digits; full-width digits, signs, commas and points
// as their plain forms. Anything else ("abc", "一千", "1,5", "1e3"), and a plain form longer
// than MinimumAmountLongest, fails with EConvertError naming the field and the text.
std::string minimumAmount(const QString& typed);

}
