#pragma once
// The criteria rules: how the entries of the window (or the batch command's options) become
// the values a run places in its statements. The dates go through the runtime's short date
// format (FormatSettings); nothing here touches a database or a widget.

#include "ReportValues.h"

#include <QDateTime>
#include <QString>

#include <string>

namespace ReportRules {

// Leading and trailing characters of code 32 or below (blanks and control characters) removed.
QString trimmed(const QString& text);
bool isBlank(const QString& text);
bool isBlank(const std::string& bytes);

// "TMP_" + the time of day as HHNNSS + "_" + the run's number in the database (see
// ReportSql::createMarkedTable). The time tells an administrator when a leftover table was
// made; the number keeps runs of the same second apart, on one desk or many.
std::string tableName(const QDateTime& moment, const std::string& runNumber);
// The name up to the run's number: "TMP_" + HHNNSS + "_".
std::string tableNamePrefix(const QDateTime& moment);

// A date edit's text through the short date format, written "yyyy/mm/dd".
// Throws EConvertError "'%s' is not a valid date".
std::string periodDate(const QString& text);

// CUSTFROM and CUSTTO from the two customer edits: a blank first code means all customers;
// a blank last code means the first code alone.
void customerRange(const QString& cust1, const QString& cust2, ReportValues& values);

// The header's period text: "查詢年月: " + DATEFROM + "～" + DATETO (full-width tilde, A1 E3).
std::string periodText(const ReportValues& values);

}
