/*
 * Builds the SQL text and the name checks that grant relies on. Every function that puts a user
 * name into SQL upper-cases it through storedName, so callers may pass the name as typed. Values
 * inside quotes go through sqlLiteral, while names placed unquoted in GRANT, REVOKE, CREATE USER
 * and DROP USER depend on isPlainUserName and refusal having passed first. reportPrivileges pairs
 * each grant with its revoke, so a failed run can undo exactly what it added.
 */
#include "GrantStatements.h"

#include "ReportStatements.h"
#include "ReportTables.h"
#include "SqlLiteral.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

namespace {


}

namespace GrantStatements {

bool isPlainUserName(const std::string& name)
{
    // Allows 1 to 31 bytes and requires the first to be a letter.
    if (name.empty() || name.size() > 31 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    // Re-checks every byte including the first; c < 0x80 rejects each byte of a multibyte UTF-8
    // character whatever the locale's isalnum says. Example: "report_1" passes; "1report",
    // "rep-ort" and a 32-character name fail.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c < 0x80 && std::isalnum(c)) || c == '_' || c == '$';
    });
}

std::string storedName(const std::string& name)
{
    std::string upper = name;
    // Upper-cases byte by byte; for a plain name this is ASCII only, for example "rpt$user"
    // becomes "RPT$USER".
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool isReservedWord(const std::string& name)
{
    // The reserved words of Firebird 3 and 4: none can be a user's name in a GRANT without
    // quotes, and some (USER, ROLE's neighbours) change what the statement means.
    static const std::set<std::string> words = {
        "ADD", "ADMIN", "ALL", "ALTER", "AND", "ANY", "AS", "AT", "AVG", "BEGIN", "BETWEEN", "BIGINT", "BINARY",
        "BIT_LENGTH", "BLOB", "BOOLEAN", "BOTH", "BY", "CASE", "CAST", "CHAR", "CHARACTER", "CHARACTER_LENGTH",
        "CHAR_LENGTH", "CHECK", "CLOSE", "COLLATE", "COLUMN", "COMMIT", "CONNECT", "CONSTRAINT", "CORR", "COUNT",
        "COVAR_POP", "COVAR_SAMP", "CREATE", "CROSS", "CURRENT", "CURRENT_CONNECTION", "CURRENT_DATE",
        "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_TRANSACTION", "CURRENT_USER", "CURSOR",
        "DATE", "DAY", "DEC", "DECFLOAT", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DELETING", "DETERMINISTIC",
        "DISCONNECT", "DISTINCT", "DOUBLE", "DROP", "ELSE", "END", "ESCAPE", "EXECUTE", "EXISTS", "EXTERNAL",
        "EXTRACT", "FALSE", "FETCH", "FILTER", "FLOAT", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GDSCODE",
        "GLOBAL", "GRANT", "GROUP", "HAVING", "HOUR", "IN", "INDEX", "INNER", "INSENSITIVE", "INSERT", "INSERTING",
        "INT", "INT128", "INTEGER", "INTO", "IS", "JOIN", "LATERAL", "LEADING", "LEFT", "LIKE", "LOCAL",
        "LOCALTIME", "LOCALTIMESTAMP", "LONG", "LOWER", "MAX", "MERGE", "MIN", "MINUTE", "MONTH", "NATIONAL",
        "NATURAL", "NCHAR", "NO", "NOT", "NULL", "NUMERIC", "OCTET_LENGTH", "OF", "OFFSET", "ON", "ONLY", "OPEN",
        "OR", "ORDER", "OUTER", "OVER", "PARAMETER", "PLAN", "POSITION", "POST_EVENT", "PRECISION", "PRIMARY",
        "PROCEDURE", "PUBLICATION", "REAL", "RECORD_VERSION", "RECREATE", "RECURSIVE", "REFERENCES", "REGR_AVGX",
        "REGR_AVGY", "REGR_COUNT", "REGR_INTERCEPT", "REGR_R2", "REGR_SLOPE", "REGR_SXX", "REGR_SXY", "REGR_SYY",
        "RELEASE", "RESETTING", "RETURN", "RETURNING_VALUES", "RETURNS", "REVOKE", "RIGHT", "ROLLBACK", "ROW",
        "ROWS", "ROW_COUNT", "SAVEPOINT", "SCROLL", "SECOND", "SELECT", "SENSITIVE", "SET", "SIMILAR", "SMALLINT",
        "SOME", "SQLCODE", "SQLSTATE", "START", "STDDEV_POP", "STDDEV_SAMP", "SUM", "TABLE", "THEN", "TIME",
        "TIMESTAMP", "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TO", "TRAILING", "TRIGGER", "TRIM", "TRUE", "UNBOUNDED",
        "UNION", "UNIQUE", "UNKNOWN", "UPDATE", "UPDATING", "UPPER", "USER", "USING", "VALUE", "VALUES", "VARBINARY",
        "VARCHAR", "VARIABLE", "VARYING", "VAR_POP", "VAR_SAMP", "VIEW", "WHEN", "WHERE", "WHILE", "WINDOW", "WITH",
        "WITHOUT", "YEAR",
    };
    // Compared after upper-casing, so "select" is refused just like "SELECT".
    return words.count(storedName(name)) > 0;
}

std::optional<std::string> refusal(const std::string& name)
{
    const std::string stored = storedName(name);
    // Checks run in a fixed order (PUBLIC, SYSDBA, server prefixes, reserved words) and the first
    // match supplies the reason; nullopt means the name may be used.
    if (stored == "PUBLIC")
        return "PUBLIC 代表伺服器上的每一個登入帳號：授權給它等於讓所有人讀取銷售與客戶資料，不能作為報表使用者。\n"
               "PUBLIC stands for every login of the server: what is granted to it is granted to everyone, so it "
               "cannot be the report user.";
    if (stored == "SYSDBA")
        return "SYSDBA 是伺服器的管理員，不是報表使用者。\n"
               "SYSDBA is the server's administrator, not a report user.";
    // rfind(prefix, 0) == 0 tests only for a leading prefix: "RDB$X" is refused, "XRDB$" is not.
    for (const char* prefix : {"RDB$", "MON$", "SEC$"})
        if (stored.rfind(prefix, 0) == 0)
            return "以 " + std::string(prefix) + " 開頭的名稱屬於伺服器本身（例如管理員角色 RDB$ADMIN），不能作為報表使用者。\n"
                + "Names starting with " + prefix + " belong to the server itself (the administrator role RDB$ADMIN "
                  "among them); they cannot be the report user.";
    if (isReservedWord(stored))
        return stored + " 是資料庫語言的保留字，不能作為使用者名稱。\n" + stored
            + " is a reserved word of the server's SQL; it cannot be a user's name.";
    return std::nullopt;
}

std::string roleExists(const std::string& name)
{
    // Any row means a role of that name exists; the name sits in a quoted literal.
    return "SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = '" + sqlLiteral(storedName(name)) + "'";
}

std::string privilegesOf(const std::string& name)
{
    // RDB$USER_TYPE 8: a user (not a role, procedure or trigger of the same name).
    return "SELECT DISTINCT TRIM(RDB$PRIVILEGE), TRIM(RDB$RELATION_NAME), COALESCE(RDB$GRANT_OPTION, 0) "
           "FROM RDB$USER_PRIVILEGES WHERE RDB$USER = '"
        + sqlLiteral(storedName(name)) + "' AND RDB$USER_TYPE = 8 ORDER BY 2, 1";
}

std::string describe(const std::string& letter, const std::string& object)
{
    static const std::map<std::string, std::string> names = {
        {"S", "SELECT"}, {"I", "INSERT"}, {"U", "UPDATE"}, {"D", "DELETE"}, {"R", "REFERENCES"},
        {"X", "EXECUTE"}, {"G", "USAGE"},  {"M", "MEMBER OF"}, {"C", "CREATE"}, {"L", "ALTER"}, {"O", "DROP"},
    };
    const auto known = names.find(letter);
    // An unknown letter reads "privilege" plus the letter.
    const std::string what = known == names.end() ? "privilege " + letter : known->second;
    // The server keeps its privileges on a kind of object under the kind's name, SQL$TABLES
    // for tables and so on.
    if (object.rfind("SQL$", 0) == 0)
        return what + " " + object.substr(4, object.size() > 5 ? object.size() - 5 : 0);
    // A membership names the role without ON, as in "MEMBER OF RDB$ADMIN"; anything else reads
    // like "SELECT ON T".
    if (letter == "M")
        return what + " " + object;
    return what + " ON " + object;
}

// SELECT on each source table, then SELECT, INSERT, UPDATE and DELETE on the shared table, each
// paired with its revoke. The letters are the ones describe knows for these privileges, so they
// compare directly with the pairs from privilegesOf.
std::vector<Privilege> reportPrivileges(const std::string& name)
{
    const std::string user = storedName(name);
    std::vector<Privilege> privileges;
    for (const ReportSourceTable& table : reportSourceTables())
        privileges.push_back({"S", table.name, grantSelect(table.name, user),
                              "REVOKE SELECT ON " + std::string(table.name) + " FROM USER " + user});
    const std::string shared = ReportSql::SharedTableName;
    for (const auto& [letter, word] : {std::pair<const char*, const char*>{"S", "SELECT"}, {"I", "INSERT"},
                                       {"U", "UPDATE"}, {"D", "DELETE"}})
        privileges.push_back({letter, shared, "GRANT " + std::string(word) + " ON " + shared + " TO USER " + user,
                              "REVOKE " + std::string(word) + " ON " + shared + " FROM USER " + user});
    return privileges;
}

std::string userExists(const std::string& name)
{
    // Any row means the login exists in the security database.
    return "SELECT SEC$USER_NAME FROM SEC$USERS WHERE SEC$USER_NAME = '" + sqlLiteral(storedName(name)) + "'";
}

std::string createUser(const std::string& name, const std::string& password)
{
    // The password goes in as a quoted literal. The name goes in unquoted, so it must already have
    // passed isPlainUserName and refusal.
    return "CREATE USER " + storedName(name) + " PASSWORD '" + sqlLiteral(password) + "'";
}

std::string dropUser(const std::string& name)
{
    // Unquoted like createUser; used only to remove a user this run created.
    return "DROP USER " + storedName(name);
}

std::string grantSelect(const std::string& table, const std::string& name)
{
    // The table name is placed as given, and the user name upper-cased.
    return "GRANT SELECT ON " + table + " TO USER " + storedName(name);
}

std::string existingTables()
{
    std::string list;
    for (const ReportSourceTable& table : reportSourceTables())
        list += std::string(list.empty() ? "" : ", ") + "'" + table.name + "'";
    // Table names from reportSourceTables are written as quoted literals; for example, tables A
    // and B give IN ('A', 'B'). TRIM makes each result match table.name exactly in grant's set
    // lookup.
    return "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN (" + list + ")";
}

}
