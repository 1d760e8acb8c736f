#pragma once
// What a report run reads from the point-of-sale database: the six tables and, of each, the
// columns its statements name (the lookup dialog reads the whole customer table). The check
// reads exactly these; the report user is granted SELECT on exactly these tables.

#include <array>
#include <string>
#include <vector>

struct ReportSourceTable {
    const char* name;
    std::vector<std::string> columns;
};

const std::array<ReportSourceTable, 6>& reportSourceTables();
