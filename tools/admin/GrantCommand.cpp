#include "GrantCommand.h"

#include "AdminConnection.h"
#include "AdminOutput.h"
#include "GrantStatements.h"
#include "ReportTables.h"

#include "DbxConfig.h"
#include "Exception.h"

#include <cstdio>
#include <set>

int runGrant(const AdminCommandLine::Arguments& arguments)
{
    const std::string& user = arguments.reportUser;
    if (!GrantStatements::isPlainUserName(user)) {
        std::fprintf(stderr,
                     "cust_prod-admin: grant: '%s' is not a plain user name (a letter, then letters, digits, _ or $; "
                     "at most 31)\n",
                     user.c_str());
        return 2;
    }
    const std::string name = GrantStatements::storedName(user);
    if (name == "SYSDBA") {
        std::fprintf(stderr, "cust_prod-admin: grant: SYSDBA is the server's administrator, not a report user\n");
        return 2;
    }

    std::unique_ptr<TSQLConnection> connection;
    try {
        connection = configuredConnection(arguments.admin);
        connection->open();
    } catch (const Exception& error) {
        AdminOutput::failed("管理員登入", "無法以 " + arguments.admin->user + " 登入設定中的資料庫",
                            "請確認管理員帳號與密碼（ISC_USER、ISC_PASSWORD 或 --admin-user、--admin-password），以及 "
                                + DbxConfig::connectionRegistryFile() + " 的 Database。",
                            error.message());
        return 1;
    }

    try {
        std::set<std::string> present;
        for (const DataRow& row : connection->query(GrantStatements::existingTables(), {}).rows)
            present.insert(row.at(0).asString());
        std::string missing;
        for (const ReportSourceTable& table : reportSourceTables())
            if (!present.count(table.name))
                missing += (missing.empty() ? "" : ", ") + std::string(table.name);
        if (!missing.empty()) {
            AdminOutput::failed("授權", "資料庫中沒有 " + missing,
                                "請確認 " + DbxConfig::connectionRegistryFile() + " 的 Database 指向店裡的銷售資料庫。");
            return 1;
        }
    } catch (const Exception& error) {
        AdminOutput::failed("授權", "無法讀取資料庫的資料表清單", "請依伺服器訊息處理。", error.message());
        return 1;
    }

    bool created = false;
    try {
        if (connection->query(GrantStatements::userExists(name), {}).rows.empty()) {
            connection->execute(GrantStatements::createUser(name, arguments.reportPassword), {});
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

    std::string granted;
    try {
        for (const ReportSourceTable& table : reportSourceTables()) {
            connection->execute(GrantStatements::grantSelect(table.name, name), {});
            granted += (granted.empty() ? "" : ", ") + std::string(table.name);
        }
        AdminOutput::line("已授與 " + name + " 讀取 " + granted + "。");
        connection->execute(GrantStatements::grantCreateTable(name), {});
        AdminOutput::line("已授與 " + name + " 建立資料表（CREATE TABLE）。");
    } catch (const Exception& error) {
        std::string undone;
        if (created) {
            try {
                connection->execute(GrantStatements::revokeAll(name), {});
                connection->execute(GrantStatements::dropUser(name), {});
                undone = "已刪除剛建立的使用者 " + name + "。";
            } catch (const Exception&) {
                undone = "剛建立的使用者 " + name + " 未能刪除。";
            }
        }
        AdminOutput::failed("授權", "無法授與 " + name + " 報表需要的權限。" + undone,
                            "管理員須能授與這些權限（SYSDBA、資料庫擁有者或 RDB$ADMIN 角色）。", error.message());
        return 1;
    }
    AdminOutput::line("完成。請在 " + DbxConfig::connectionRegistryFile() + " 設定 User_Name=" + name
                      + " 與 Password=（這個使用者的密碼），再以 cust_prod-admin check 檢查。");
    return 0;
}
