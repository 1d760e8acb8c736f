#pragma once
// The statements of the report run, line by line, as the run sends them: pure text, no
// database, no widgets, no settings, so every line can be checked without a screen. The
// values placed in them come from the criteria rules (ReportRules.h); the requests the server
// runs as one unit are built from these in ReportServerBlocks.h.

#include "ReportValues.h"

#include <string>

namespace ReportSql {

StatementLines createTable(const ReportValues& v);
StatementLines fillSales(const ReportValues& v);
// The index that keeps the per-row look-ups and updates of the return merge from scanning
// the whole table.
StatementLines createIndex(const ReportValues& v);
StatementLines returnTotals(const ReportValues& v);
StatementLines lookUpRow(const ReportValues& v);
StatementLines insertRow(const ReportValues& v);
StatementLines updateRow(const ReportValues& v);
StatementLines customersUnderMinimum(const ReportValues& v);
StatementLines deleteCustomer(const ReportValues& v);
StatementLines finalCheck(const ReportValues& v);
StatementLines result(const ReportValues& v);
StatementLines tableExists(const ReportValues& v);
StatementLines dropTable(const ReportValues& v);

// The lines each followed by CR LF, as a client dataset's command text.
std::string commandText(const StatementLines& lines);

}
