/*
 * Runs the sweep. It logs in with the configured connection and refuses a login that cannot see
 * every attachment. It then reads the candidate TMP_ tables and the live attachment ids, and
 * decides for each table, through SweepRules, whether to keep it, drop it, or only say it would be
 * dropped in a dry run. All queries share one connection and run in a fixed order. The counts of
 * dropped, kept, unmarked and failed tables feed the closing summary and the exit status.
 */
#include "SweepCommand.h"

#include "AdminConnection.h"
#include "AdminOutput.h"
#include "SweepRules.h"

#include "DbxConfig.h"
#include "Exception.h"
#include "ReportStatements.h"
#include "Trimmed.h"

#include <set>
#include <utility>
#include <vector>

namespace {

// A login sees every attachment when it is the server's administrator, the database's owner,
// or holds the administrator role in this database.
const char* const SeesEveryAttachment
    = "SELECT CURRENT_USER, CURRENT_ROLE, M.MON$OWNER FROM MON$DATABASE M";

// Tables only: no view, no external or temporary table; a report table is a persistent table of
// a user. The name's exact shape is checked afterwards.
const char* const CandidateTables
    = "SELECT TRIM(RDB$RELATION_NAME), RDB$DESCRIPTION FROM RDB$RELATIONS "
      "WHERE RDB$RELATION_NAME STARTING WITH 'TMP_' AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
      "AND RDB$VIEW_BLR IS NULL AND RDB$EXTERNAL_FILE IS NULL AND COALESCE(RDB$RELATION_TYPE, 0) = 0 "
      "ORDER BY 1";

const char* const LiveAttachments = "SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS";

}

int runSweep(const AdminCommandLine::Arguments& arguments)
{
    std::unique_ptr<TSQLConnection> connection;
    std::string user;
    try {
        connection = configuredConnection(arguments.admin);
        // The user name is read before open, so the failure message can name the login when open
        // is what throws.
        user = connection->params().value("User_Name");
        connection->open();
    } catch (const Exception& error) {
        AdminOutput::failed("登入", "無法以 " + user + " 登入設定中的資料庫",
                            "請確認帳號與密碼（--admin-user 或 ISC_USER；密碼由 ISC_PASSWORD 或標準輸入提供），以及 "
                                + DbxConfig::editedFile(DbxConfig::connectionRegistryFile()) + " 的 Database。",
                            error.message());
        return 1;
    }

    try {
        const DataRow who = connection->query(SeesEveryAttachment, {}).rows.at(0);
        const std::string current = trimmed(who.at(0).asString());
        const std::string role = trimmed(who.at(1).asString());
        // A null owner becomes an empty string. The login then passes only as SYSDBA or with the
        // RDB$ADMIN role.
        const std::string owner = who.at(2).isNull() ? std::string() : trimmed(who.at(2).asString());
        // The values are trimmed before comparing, so a padded name still equals "SYSDBA" or the
        // owner.
        if (current != "SYSDBA" && current != owner && role != "RDB$ADMIN") {
            AdminOutput::failed("清除", "使用者 " + current + " 只看得到自己的連線，分不出其他電腦上進行中的報表，所以不清除",
                                "請以資料庫管理員執行：ISC_USER=管理員 cust_prod-admin sweep，依提示輸入密碼"
                                "（或 --admin-user；密碼也可由 ISC_PASSWORD 提供；SYSDBA、資料庫擁有者或具 RDB$ADMIN 角色者）。");
            return 1;
        }

        // The tables first, then the attachments: a run that starts in between is either not
        // among the tables yet or among the attachments already, never taken for ended.
        std::vector<std::pair<std::string, std::string>> candidates;
        // The query's STARTING WITH 'TMP_' is broad. For example, TMP_OLD is returned here but
        // fails the exact name test and is never touched.
        for (const DataRow& row : connection->query(CandidateTables, {}).rows) {
            const std::string name = row.at(0).asString();
            if (SweepRules::isReportTableName(name))
                candidates.emplace_back(name, row.at(1).isNull() ? std::string() : row.at(1).asString());
        }
        std::set<long long> live;
        for (const DataRow& row : connection->query(LiveAttachments, {}).rows)
            live.insert(std::stoll(row.at(0).asString()));

        // In a dry run, dropped counts the tables that would be dropped.
        int dropped = 0, kept = 0, failed = 0, unmarked = 0;
        for (const auto& [name, description] : candidates) {
            const SweepRules::Verdict verdict = SweepRules::verdict(description, live);
            if (verdict == SweepRules::Verdict::InProgress) {
                AdminOutput::line("保留 " + name + "（執行中的報表，連線 "
                                  + std::to_string(*SweepRules::markedAttachment(description)) + "）");
                ++kept;
                continue;
            }
            if (verdict == SweepRules::Verdict::NoMark && !arguments.includeUnmarked) {
                // No mark proves nothing: a run of the release before marks were made, still
                // going on a desk during an upgrade, has a table of this name and no mark.
                AdminOutput::line("保留 " + name + "（沒有執行標記，無法判斷是否仍在使用；確定沒有電腦在執行舊版報表時，"
                                  "加 --include-unmarked 一併刪除）");
                ++unmarked;
                continue;
            }
            // The reason is shown with each drop. It is either the missing mark or the number of
            // the attachment that has ended.
            const std::string why = verdict == SweepRules::Verdict::NoMark
                ? "沒有執行標記"
                : "連線 " + std::to_string(*SweepRules::markedAttachment(description)) + " 已結束";
            if (arguments.dryRun) {
                AdminOutput::line("會刪除 " + name + "（" + why + "）");
                ++dropped;
                continue;
            }
            // Each drop has its own try. A table that cannot be dropped is counted in failed, and
            // the loop goes on with the rest.
            try {
                ReportValues values;
                values.TMPTABLE = name;
                // The DROP statement comes from the shared report statements, fed a ReportValues
                // holding only this table's name.
                connection->execute(ReportSql::commandText(ReportSql::dropTable(values)), {});
                AdminOutput::line("已刪除 " + name + "（" + why + "）");
                ++dropped;
            } catch (const Exception& error) {
                AdminOutput::failed("刪除 " + name, "無法刪除", "稍後再執行一次；仍然失敗時請依伺服器訊息處理。",
                                    error.message());
                ++failed;
            }
        }
        // Unmarked tables join kept in the totals, and are also reported on a line of their own
        // below. Example: 3 candidates, 1 in progress, 1 unmarked and 1 ended, without
        // --include-unmarked, gives dropped 1 and kept 2.
        kept += unmarked;
        if (candidates.empty())
            AdminOutput::line("沒有報表暫存表，無事可做。");
        else if (dropped == 0 && failed == 0)
            AdminOutput::line("沒有已結束的報表暫存表，無事可做（保留 " + std::to_string(kept) + " 個）。");
        else if (arguments.dryRun)
            AdminOutput::line("試跑：會刪除 " + std::to_string(dropped) + " 個，保留 " + std::to_string(kept)
                              + " 個；沒有刪除任何資料表。");
        else
            AdminOutput::line("已刪除 " + std::to_string(dropped) + " 個，保留 " + std::to_string(kept) + " 個"
                              + (failed ? "，" + std::to_string(failed) + " 個無法刪除" : std::string()) + "。");
        if (unmarked > 0)
            AdminOutput::line(std::to_string(unmarked) + " 個沒有執行標記的報表暫存表未刪除；確定不再使用時，以 "
                              "cust_prod-admin sweep --include-unmarked 刪除。");
        // A dry run never drops, so its failed count stays 0 and it always exits 0 once it gets
        // this far.
        return failed == 0 ? 0 : 1;
    } catch (const Exception& error) {
        AdminOutput::failed("清除", "無法讀取資料庫的資料表或連線", "請依伺服器訊息處理。", error.message());
        return 1;
    }
}
