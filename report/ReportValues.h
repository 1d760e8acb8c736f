#pragma once
// The values one report run works with, and the lines of a statement. Texts are bytes in the
// system code page (CP950), like everything sent to the database.

#include <string>
#include <vector>

using StatementLines = std::vector<std::string>;

// The values one run works with, from its start to its end.
struct ReportValues {
    std::string TMPTABLE;  // the report temporary table, "TMP_" + HHNNSS + "_" + run number
    std::string DATEFROM;  // "yyyy/mm/dd"
    std::string DATETO;
    std::string CUSTFROM;  // as typed (blanks kept), or empty for all customers
    std::string CUSTTO;
    std::string MINAMOUNT; // as typed
};
