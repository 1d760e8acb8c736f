#include "GrantStatements.h"

#include "ReportTables.h"
#include "SqlLiteral.h"

#include <algorithm>
#include <cctype>

namespace {


}

namespace GrantStatements {

bool isPlainUserName(const std::string& name)
{
    if (name.empty() || name.size() > 31 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c < 0x80 && std::isalnum(c)) || c == '_' || c == '$';
    });
}

std::string storedName(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string userExists(const std::string& name)
{
    return "SELECT SEC$USER_NAME FROM SEC$USERS WHERE SEC$USER_NAME = '" + sqlLiteral(storedName(name)) + "'";
}

std::string createUser(const std::string& name, const std::string& password)
{
    return "CREATE USER " + storedName(name) + " PASSWORD '" + sqlLiteral(password) + "'";
}

std::string dropUser(const std::string& name)
{
    return "DROP USER " + storedName(name);
}

std::string revokeAll(const std::string& name)
{
    return "REVOKE ALL ON ALL FROM USER " + storedName(name);
}

std::string grantSelect(const std::string& table, const std::string& name)
{
    return "GRANT SELECT ON " + table + " TO USER " + storedName(name);
}

std::string grantCreateTable(const std::string& name)
{
    return "GRANT CREATE TABLE TO USER " + storedName(name);
}

std::string existingTables()
{
    std::string list;
    for (const ReportSourceTable& table : reportSourceTables())
        list += std::string(list.empty() ? "" : ", ") + "'" + table.name + "'";
    return "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN (" + list + ")";
}

}
