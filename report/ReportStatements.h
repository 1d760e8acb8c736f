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

// The working table the runs share, made once per database: a global temporary table, of
// which each attachment sees only its own rows, kept through the commits of the run's
// statements (ON COMMIT PRESERVE ROWS) and gone with the attachment, so that desks never meet
// in it and a desk that crashes leaves nothing. A run names it as TMPTABLE; the statements
// above stay as they are. Its columns are those of createTable, its index that of createIndex.
inline constexpr const char* SharedTableName = "CUST_PROD_REPORT";
StatementLines createSharedTable();
// The kind of the relation of the shared table's name (RDB$RELATION_TYPE; no row when there
// is none): SharedTableKind when it is the shared table.
StatementLines sharedTableKind();
inline constexpr int SharedTableKind = 4;
// This attachment's rows of the table, deleted: what creating and dropping the per-run table
// become for the shared one.
StatementLines clearRows(const ReportValues& v);

// The lines each followed by CR LF, as a client dataset's command text.
std::string commandText(const StatementLines& lines);

}
