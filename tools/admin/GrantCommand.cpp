/*
 * Carries out grant in stages that each return on failure: check the name (exit 2 on refusal), log
 * in as the administrator, confirm the source tables exist and the name is not a role, read what
 * the user already holds, create the user when missing, then make the shared working table and
 * grant each missing privilege. Privileges already held are never granted again and never revoked.
 * made, tableMade and created record only what this run added, so a failed grant is rolled back in
 * reverse. Refusals go to standard error, everything else through AdminOutput.
 */
#include "GrantCommand.h"

#include "AdminConnection.h"
#include "AdminOutput.h"
#include "GrantStatements.h"
#include "PasswordInput.h"
#include "ReportServerBlocks.h"
#include "ReportTables.h"

#include "DbxConfig.h"
#include "Exception.h"

#include <cstdio>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

// A refusal of the name: Traditional Chinese first (the reason's first line), exit status 2.
int refuse(const std::string& reason)
{
    // Refusals go to standard error, unlike the result lines, which go to standard output.
    std::fprintf(stderr, "cust_prod-admin: grant: %s\n", reason.c_str());
    return 2;
}

std::string listed(const std::vector<std::string>& parts)
{
    // Joins with the ideographic comma, for example A and B give "A、B"; an empty list gives an
    // empty string.
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "、") + part;
    return text;
}

}

int runGrant(const AdminCommandLine::Arguments& arguments)
{
    const std::string& user = arguments.reportUser;
    // Checked on the name as typed; only then is it upper-cased, as the server stores an unquoted
    // name.
    if (!GrantStatements::isPlainUserName(user))
        return refuse("「" + user + "」不是單純的使用者名稱（英文字母開頭，其後為字母、數字、_ 或 $，最多 31 個字元）。\n'"
                      + user + "' is not a plain user name (a letter, then letters, digits, _ or $; at most 31)");
    const std::string name = GrantStatements::storedName(user);
    if (const std::optional<std::string> reason = GrantStatements::refusal(name))
        return refuse(*reason);

    const std::string connectionFile = DbxConfig::editedFile(DbxConfig::connectionRegistryFile());
    std::unique_ptr<TSQLConnection> connection;
    try {
        // This path needs arguments.admin to hold a login: the failure message below reads
        // arguments.admin->user.
        connection = configuredConnection(arguments.admin);
        connection->open();
    } catch (const Exception& error) {
        AdminOutput::failed("管理員登入", "無法以 " + arguments.admin->user + " 登入設定中的資料庫",
                            "請確認管理員帳號與密碼（--admin-user 或 ISC_USER；密碼由 ISC_PASSWORD 或標準輸入提供），以及 "
                                + connectionFile + " 的 Database。",
                            error.message());
        return 1;
    }

    // Pairs of privilege letter and object the user held before this run. The query also returns
    // the grant option, so a privilege held both with and without it comes back twice; the set
    // keeps one pair.
    std::set<std::pair<std::string, std::string>> held;
    try {
        std::set<std::string> present;
        for (const DataRow& row : connection->query(GrantStatements::existingTables(), {}).rows)
            present.insert(row.at(0).asString());
        std::string missing;
        // Every absent table is named, comma-separated, so a wrong database is reported before any
        // name clash is checked.
        for (const ReportSourceTable& table : reportSourceTables())
            if (!present.count(table.name))
                missing += (missing.empty() ? "" : ", ") + std::string(table.name);
        if (!missing.empty()) {
            AdminOutput::failed("授權", "資料庫中沒有 " + missing,
                                "請確認 " + connectionFile + " 的 Database 指向店裡的銷售資料庫。");
            return 1;
        }
        if (!connection->query(GrantStatements::roleExists(name), {}).rows.empty())
            return refuse(name + " 是這個資料庫的角色（role）：以它為名的使用者無法登入，授權也會給了角色的成員。\n" + name
                          + " is a role of this database: a user of that name cannot log in, and grants to it would "
                            "go to the role's members.");
        for (const DataRow& row : connection->query(GrantStatements::privilegesOf(name), {}).rows)
            held.emplace(row.at(0).asString(), row.at(1).asString());
    } catch (const Exception& error) {
        AdminOutput::failed("授權", "無法讀取資料庫的資料表、角色或權限", "請依伺服器訊息處理。", error.message());
        return 1;
    }

    bool created = false;
    try {
        // Only a name absent from SEC$USERS gets a password prompt; an existing user's password is
        // left alone.
        if (connection->query(GrantStatements::userExists(name), {}).rows.empty()) {
            std::string error;
            const std::optional<std::string> password = PasswordInput::read(
                AdminCommandLine::ReportPasswordVariable,
                "新使用者 " + name + " 的密碼 / Password for the new user " + name + ": ", true, error);
            // An empty password counts as none and refuses with exit 2 before anything is created;
            // error carries the reason when no password came at all.
            if (!password || password->empty())
                return refuse("沒有新使用者 " + name + " 的密碼：請設定環境變數 " + AdminCommandLine::ReportPasswordVariable
                              + "，或由標準輸入提供（不可為空）。\nno password for the new user " + name + " ("
                              + (password ? "empty" : error) + "): set " + AdminCommandLine::ReportPasswordVariable
                              + ", or give it on standard input");
            connection->execute(GrantStatements::createUser(name, *password), {});
            // Set only after CREATE USER succeeds, so the rollback drops only a user this run
            // made.
            created = true;
            AdminOutput::line("已建立使用者 " + name + "。");
        } else {
            AdminOutput::line("使用者 " + name + " 已存在，密碼未變更。");
        }
    } catch (const Exception& error) {
        AdminOutput::failed("建立使用者", "無法建立使用者 " + name,
                            "管理員須是伺服器的 SYSDBA，或在安全資料庫與這個資料庫都具有 RDB$ADMIN 角色的使用者。",
                            error.message());
        return 1;
    }

    // What the user holds beyond a report's needs is reported, never taken away: the shop may
    // use the login for more than reports.
    const std::vector<GrantStatements::Privilege> needed = GrantStatements::reportPrivileges(name);
    std::vector<std::string> beyond;
    // Held privileges that are not needed are only listed. For example, a user with SELECT and
    // UPDATE on a source table, where only SELECT is needed, is told about UPDATE ON that table.
    for (const auto& [letter, object] : held) {
        bool wanted = false;
        for (const GrantStatements::Privilege& privilege : needed)
            wanted = wanted || (privilege.letter == letter && privilege.object == object);
        if (!wanted)
            beyond.push_back(GrantStatements::describe(letter, object));
    }
    if (!beyond.empty())
        AdminOutput::line("注意：使用者 " + name + " 另有報表不需要的權限：" + listed(beyond)
                          + "。如不需要，請以 REVOKE 收回。");

    // Only what this command adds is undone when a grant fails: a privilege the user held
    // before stays, and nothing is revoked from a user this command did not create beyond that.
    std::vector<const GrantStatements::Privilege*> made;
    bool tableMade = false;
    try {
        // The runs' shared working table, made once for every report user of the database.
        const DataPacket kind = connection->query(ReportSql::commandText(ReportSql::sharedTableKind()), {});
        // An empty result means no object has that name, so the table is created once for every
        // report user. A row whose kind is NULL or differs from ReportSql::SharedTableKind is some
        // other object, and the throw sends control to the rollback.
        if (kind.rows.empty()) {
            connection->execute(ReportSql::commandText(ReportSql::makeSharedTable()), {});
            tableMade = true;
            AdminOutput::line(std::string("已建立報表共用暫存表 ") + ReportSql::SharedTableName
                              + "（global temporary table：每個連線只看得到自己的資料列）。");
        } else if (kind.rows[0].at(0).isNull() || kind.rows[0].at(0).asInteger() != ReportSql::SharedTableKind) {
            throw EDatabaseError(std::string("Another object of the name ") + ReportSql::SharedTableName
                                 + " is in the database: it is not the report's global temporary table");
        }
        // Privileges already held are skipped and not recorded in made, so they survive a
        // rollback.
        for (const GrantStatements::Privilege& privilege : needed) {
            if (held.count({privilege.letter, privilege.object}))
                continue;
            connection->execute(privilege.grant, {});
            // Pointers into needed, which stays alive until the rollback below has finished.
            made.push_back(&privilege);
        }
    } catch (const Exception& error) {
        std::string undone;
        bool clean = true;
        // Undone in the reverse of creation: grants newest first, then the table, then the user.
        // Each failure only clears clean, and the remaining steps still run.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            try {
                connection->execute((*it)->revoke, {});
            } catch (const Exception&) {
                clean = false;
            }
        }
        if (tableMade) {
            try {
                connection->execute(std::string("DROP TABLE ") + ReportSql::SharedTableName, {});
            } catch (const Exception&) {
                clean = false;
            }
        }
        if (created) {
            try {
                connection->execute(GrantStatements::dropUser(name), {});
            } catch (const Exception&) {
                clean = false;
            }
        }
        // clean picks the message: after a full rollback, that the new user was dropped or that
        // the grants were revoked; otherwise, to look with check or REVOKE.
        if (clean)
            undone = created ? "已刪除剛建立的使用者 " + name + "。" : "已收回這次授與的權限。";
        else
            undone = "這次的授權未能完全收回；請以 cust_prod-admin check 或 REVOKE 檢查使用者 " + name + "。";
        AdminOutput::failed("授權", "無法授與 " + name + " 報表需要的權限。" + undone,
                            "管理員須能授與這些權限（SYSDBA、資料庫擁有者或 RDB$ADMIN 角色）。", error.message());
        return 1;
    }
    std::vector<std::string> granted;
    // Lists every needed privilege, including those the user already held.
    for (const GrantStatements::Privilege& privilege : needed)
        granted.push_back(GrantStatements::describe(privilege.letter, privilege.object));
    AdminOutput::line("已授與 " + name + "：" + listed(granted) + "。");
    AdminOutput::line("完成。請在 " + connectionFile + " 設定 User_Name=" + name
                      + " 與 Password=（這個使用者的密碼），再以 cust_prod-admin check 檢查。");
    return 0;
}
