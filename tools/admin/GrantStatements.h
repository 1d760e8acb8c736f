#pragma once
// The statements of `cust_prod-admin grant`. A user name goes into the statements unquoted, so
// only a plain name is accepted: a letter, then letters, digits, "_" or "$", at most 31 bytes
// (the server stores it in upper case, and logins match it whatever its case). The password is
// a literal with its quotes doubled.

#include <optional>
#include <string>
#include <vector>

namespace GrantStatements {

bool isPlainUserName(const std::string& name);
// The name as the server stores it: upper case.
std::string storedName(const std::string& name);

// Why `name` (as stored) may not be a report user, when it may not: PUBLIC (grants to it are
// grants to every login of the server), a name of the server's own (RDB$, MON$, SEC$: the
// administrator role RDB$ADMIN among them), SYSDBA, or a reserved word of the server's SQL.
// Traditional Chinese first, then English. A role of the database is asked of the database
// (roleExists).
std::optional<std::string> refusal(const std::string& name);
bool isReservedWord(const std::string& name);

std::string userExists(const std::string& name);
std::string roleExists(const std::string& name);
// The privileges the user holds in this database, one row each: the privilege's letter, the
// object's name, whether it may be granted on (RDB$GRANT_OPTION).
std::string privilegesOf(const std::string& name);

// A privilege of the report user: RDB$USER_PRIVILEGES' letter and object, and the statements
// that grant and revoke it.
struct Privilege {
    std::string letter;
    std::string object;
    std::string grant;
    std::string revoke;
};
// A privilege as the administrator reads it: "SELECT ON CUSTOMER", "CREATE TABLE".
std::string describe(const std::string& letter, const std::string& object);
// What a report run needs, in the order granted: SELECT on the six tables it reads, and
// SELECT, INSERT, UPDATE and DELETE on the shared working table (ReportSql::SharedTableName),
// which grant makes when it is missing. No CREATE TABLE: a run creates no table then.
std::vector<Privilege> reportPrivileges(const std::string& name);
std::string createUser(const std::string& name, const std::string& password);
std::string dropUser(const std::string& name);
std::string grantSelect(const std::string& table, const std::string& name);
// The tables that must exist before anything is granted.
std::string existingTables();

}
