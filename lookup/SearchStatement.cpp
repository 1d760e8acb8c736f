/*
 * Builds the lookup dialog's search statement as separate lines and joins them into one text.
 * lines assembles the select, table and where parts and takes its comparison from comparisonLine,
 * which quotes the search text through quoteLiteralText; text then joins what lines returns.
 */
#include "SearchStatement.h"

#include "SqlLiteral.h"

namespace SearchStatement {

std::string quoteLiteralText(const std::string& text)
{
    return sqlLiteral(text);
}

std::string comparisonLine(MatchMode mode, const std::string& searchText)
{
    const std::string t = quoteLiteralText(searchText);
    switch (mode) {
    case MatchMode::Prefix:
        return "like '" + t + "%'";
    case MatchMode::Contains:
        return "like '%" + t + "%'";
    case MatchMode::Exact:
        break;
    }
    // Exact ends here, and so does any value outside the enum, such as static_cast<MatchMode>(5).
    return "like '" + t + "'";
}

std::vector<std::string> lines(const std::string& table, const std::vector<std::string>& columns,
                               const std::string& fieldName, MatchMode mode, const std::string& searchText)
{
    std::string select = "select ";
    for (size_t i = 0; i < columns.size(); ++i)
        select += (i ? ", " : "") + columns[i];
    // Columns {"a", "b"} give "select a, b from "; an empty list gives "select * from ".
    select += columns.empty() ? "* from " : " from ";
    return {select, table + " ", "where ", fieldName, comparisonLine(mode, searchText), ""};
}

std::string text(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

}
