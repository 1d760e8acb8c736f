#pragma once
// The criteria rules: how the entries of the window (or the batch command's options) become
// the values a run places in its statements. The dates go through the runtime's short date
// format (FormatSettings); nothing here touches a database or a widget.

#include "ReportValues.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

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
// a blank last code means the first code alone. A code with characters Big5 cannot hold
// fails with EConvertError naming them (the database could never match it).
void customerRange(const QString& cust1, const QString& cust2, ReportValues& values);

// The period's first day after its last ("yyyy/mm/dd" texts): EConvertError saying so.
void checkPeriodOrder(const std::string& dateFrom, const std::string& dateTo);

// The header's remark field holds this many bytes of Big5.
inline constexpr int RemarkBytes = 200;
// A remark the header cannot hold as typed fails with EConvertError: the characters Big5 has
// no code for, or how many bytes over RemarkBytes it is. Nothing is cut or replaced.
void checkRemark(const QString& remark);

// The first line of the message of a run stopped by a null (see ReportSql::mergeReturns): the
// column that held it (NULL_FIELD's values) and the document's MASTERBILLID (Big5 bytes), in
// UTF-8; empty when no document is known.
std::string nullValueLine(const std::string& field, const std::string& document);

// "N 筆明細的商品編號不在商品資料中，未列入報表：P98、P99 …": `codes` are the first
// distinct codes (Big5 bytes), one more than are shown when there are more.
QString missingProductsLine(int64_t lines, const std::vector<std::string>& codes);

// The distinct characters of `text` that Big5 (the database's code page) cannot hold, in the
// order they first occur; empty when it holds them all.
QStringList charactersBig5CannotHold(const QString& text);

// The header's period text: "查詢年月: " + DATEFROM + "～" + DATETO (full-width tilde, A1 E3).
std::string periodText(const ReportValues& values);

}
