#pragma once
// The statements of `cust_prod-admin grant`. A user name goes into the statements unquoted, so
// only a plain name is accepted: a letter, then letters, digits, "_" or "$", at most 31 bytes
// (the server stores it in upper case, and logins match it whatever its case). The password is
// a literal with its quotes doubled.

#include <string>

namespace GrantStatements {

bool isPlainUserName(const std::string& name);
// The name as the server stores it: upper case.
std::string storedName(const std::string& name);

std::string userExists(const std::string& name);
std::string createUser(const std::string& name, const std::string& password);
std::string dropUser(const std::string& name);
// Every privilege the user holds in this database.
std::string revokeAll(const std::string& name);
std::string grantSelect(const std::string& table, const std::string& name);
// Firebird 3's privilege to create tables, which an ordinary user lacks: without it the run's
// CREATE TABLE fails with "There is no privilege for this operation". The creator owns the
// table, and so may comment, index, fill and drop it.
std::string grantCreateTable(const std::string& name);
// The tables that must exist before anything is granted.
std::string existingTables();

}
