#pragma once
// The requests of the report run that the server does as one unit (EXECUTE BLOCK), built from
// the statements' own lines (ReportStatements.h), and the clean-up of the server's messages
// about them.

#include "ReportStatements.h"

#include <string>

namespace ReportSql {

// The description a run gives its table: this text followed by the number of the attachment
// that runs it (CURRENT_CONNECTION). While that attachment is connected the run may still be
// going; once it is gone, the table is a leftover (`cust_prod-admin sweep` drops those).
inline constexpr const char* TableMark = "cust_prod run, attachment ";
// One request that names, creates and marks the run's table, and returns its name (one row,
// column TMPTABLE): the name is `prefix` followed by the number of the request's own
// transaction, which the server never hands out twice (it counts on across restarts),
// whichever attachment asks, so no other run, now or earlier, on this desk or another, has
// it; it fits in 15 digits, so the table and its index ("_K") stay within 31 bytes. The table
// is made by the text of createTable for that name, and its description is TableMark + the
// attachment's number. Both commit together: no other attachment ever sees the table
// unmarked.
StatementLines createMarkedTable(const std::string& prefix);
// One request that makes the shared table (createSharedTable) and its index (createIndex for
// its name): both commit together, so no run ever finds the table without its index.
StatementLines makeSharedTable();
// The return merge as one request, done by the server in one transaction: a block that runs
// the return totals (returnTotals) and, for each of their rows in the statement's order, the
// look-up (lookUpRow), then the insert (insertRow) or the update (updateRow), each statement's
// lines as they stand. Their parameters are the block's variables of the same names, which
// hold the row's values as the run has always passed them: the texts as their bytes, without
// a character set, trailing blanks kept; the price and the quantity as doubles.
//
// A row with a null where the row-by-row rules read a value (the codes and the price for the
// look-up; the names and the quantity for the insert; the quantity for the update) stops the
// merge there. The block then undoes what it did and returns one row: column NullReadAs says
// what the value would have been read as ("String" or "Double"). Without such a row it
// returns nothing. An error of the server (a name too long for its column, a lock time-out)
// ends the request with the server's message, and the transaction is rolled back.
//
// The same request counts the sales and return lines of the period and range whose product
// PROD_ITEM does not list (the statements' join leaves them out): columns MISSING_LINES and
// MISSING_CODES (the first MissingCodesShown + 1 distinct codes in code order, each followed
// by a line feed). When there are any, the block returns its row even without a null.
// With a null, column NullField names the column that held it (CUST_ID, CUST_NAME,
// PD_ITEMNAME, U_PRICE or V_QTY) and NullDocument the document (MASTERBILLID) of the row.
StatementLines mergeReturns(const ReportValues& v);
inline constexpr int MissingCodesShown = 5;
inline constexpr const char* NullDocument = "NULL_DOCUMENT";
inline constexpr const char* NullField = "NULL_FIELD";
inline constexpr const char* MissingLines = "MISSING_LINES";
inline constexpr const char* MissingCodes = "MISSING_CODES";
// The minimum amount as one request, likewise: a block that runs the customers under the
// minimum (customersUnderMinimum) and deletes each one's rows (deleteCustomer). A null
// customer code stops it as a null stops the merge; NullDocument then names the first sales
// or return document of the period with no customer code.
StatementLines removeCustomersUnderMinimum(const ReportValues& v);
inline constexpr const char* NullReadAs = "NULL_READ_AS";
// The product codes of the period's (and range's) sales and return lines that PROD_ITEM does
// not list, each with its number of lines, in code order (a null code first).
StatementLines productsNotListed(const ReportValues& v);
// The final check as a question with one answer: a row when finalCheck has any, none when it
// has none; the server answers it without sending the customers.
StatementLines anyCustomerLeft(const ReportValues& v);
// The clean-up as one request: the table is dropped (dropTable) when RDB$RELATIONS lists it
// (tableExists).
StatementLines dropTableIfListed(const ReportValues& v);

// A server's message about a request built here, without the lines that tell where in the
// block it failed ("At block line: 12, col: 7"), which mean nothing to the user: what is left
// is the message of the statement that failed, as when it ran on its own.
std::string withoutBlockPositions(const std::string& message);

}
