/*
 * Runs the check command: a Check object opens the configured connection without a login override,
 * then walks a fixed sequence of checks, each printing one passed, failed or skipped line. The
 * connection, database path, user and compression key set by connect are shared by the later
 * checks, and each database check skips itself when connect dropped the connection. checkTables
 * clears tablesReadable_ so that checkProducts skips as well. Every fail bumps a counter that
 * picks the summary line and the exit status.
 */
#include "CheckCommand.h"

#include "AdminConnection.h"
#include "AdminOutput.h"
#include "ReportTables.h"
#include "ServerMessages.h"

#include "Clock.h"
#include "DatasetFile.h"
#include "DbxConfig.h"
#include "Exception.h"
#include "ExeDir.h"
#include "ReportFiles.h"
#include "ReportRules.h"
#include "ReportServerBlocks.h"
#include "ReportStatements.h"
#include "ServerError.h"
#include "TextCodec.h"
#include "WireCompression.h"
#include "WorkDir.h"

#include <QDate>
#include <QString>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using ServerMessages::Problem;

class Check {
public:
    // The order matters: connect fills the fields the database checks read, and checkTables must
    // run before checkProducts. The parameter file, template, plug-in and directory checks do not
    // need the connection, so one run reports every problem. For example, two failures print 有 2 項
    // 檢查未通過 and return 1.
    int run()
    {
        connect();
        checkWireCompression();
        checkTables();
        checkProducts();
        checkReportTable();
        checkParameterFile();
        checkTemplate();
        checkPreviewPlugin();
        checkWorkDirectory();
        if (failures_ == 0)
            AdminOutput::line("全部檢查通過。");
        else
            AdminOutput::line("有 " + std::to_string(failures_) + " 項檢查未通過。");
        return failures_ == 0 ? 0 : 1;
    }

private:
    void pass(const std::string& subject, const std::string& text) { AdminOutput::passed(subject, text); }
    void fail(const std::string& subject, const std::string& text, const std::string& advice,
              const std::string& message = {})
    {
        // Skips are not counted, but every path in connect that drops the connection also calls
        // fail, so a run whose later checks were skipped still exits 1.
        ++failures_;
        AdminOutput::failed(subject, text, advice, message);
    }

    // The file the administrator edits: where the link beside the installed program leads.
    std::string connectionFile() const { return DbxConfig::editedFile(DbxConfig::connectionRegistryFile()); }

    // Database, user and compression key are read before open, so they are known even when opening
    // fails. An ESQLError from open is kept rather than reported at once, so the server line and
    // then the login line can both be chosen from the same classified error; any other Exception
    // is reported as a configuration problem.
    void connect()
    {
        const std::string files
            = "連線設定檔 " + connectionFile() + "，驅動設定檔 " + DbxConfig::editedFile(DbxConfig::driverRegistryFile());
        std::string serverError;
        std::vector<long> serverCodes;
        try {
            connection_ = configuredConnection(std::nullopt);
            // Trimmed so a stray space in the ini value cannot hide a leading '/' or shift the
            // host found below.
            database_ = QString::fromStdString(connection_->params().value("Database")).trimmed().toStdString();
            user_ = connection_->params().value("User_Name");
            wireCompression_ = connection_->params().value("WireCompression");
            connection_->open();
        } catch (const ESQLError& error) {
            serverError = error.message();
            serverCodes = serverCodesOf(error);
        } catch (const Exception& error) {
            // connection_ is set only once configuredConnection has returned, so this case means
            // the files loaded and the missing login surfaced afterwards; the settings line passes
            // and only the login fails.
            if (connection_ && error.message().find("no login configured") != std::string::npos) {
                pass("設定", files);
                AdminOutput::skipped("伺服器", "沒有登入帳號，未連線");
                fail("登入", "設定中沒有登入帳號（no login configured）",
                     "請在 " + connectionFile()
                         + " 設定 User_Name 與 Password（報表使用者，可由管理員以 cust_prod-admin grant 建立）；"
                           "程式不會改用環境變數 ISC_USER、ISC_PASSWORD 的帳號。",
                     error.message());
                // Dropped so every later check sees a null connection and skips.
                connection_.reset();
                return;
            }
            fail("設定", files, "請依訊息修正設定檔（各鍵的說明見說明文件 database.md）；設定檔只開放給 cust_prod 群組時，請把使用者加入該群組（adduser 帳號 cust_prod）。",
                 error.message());
            AdminOutput::skipped("伺服器", "設定有誤，未連線");
            AdminOutput::skipped("登入", "設定有誤，未連線");
            connection_.reset();
            return;
        }
        pass("設定", files + "，驅動程式已載入");

        const size_t colon = database_.find(':');
        // As the connection reads it: "host[/port]:path" names a server, a plain path a file.
        const bool server = colon != std::string::npos && database_.front() != '/';
        // front() is reached only when a colon was found, so database_ is not empty there.
        // Example: "shop:/data/sales.fdb" gives host "shop"; "shop/3051:/data/sales.fdb" keeps the
        // port in the host ("shop/3051"); "/data/sales.fdb" is a plain file.
        const std::string host = server ? database_.substr(0, colon) : std::string();
        // An empty serverError means open succeeded, so there is nothing to classify.
        const Problem problem = serverError.empty() ? Problem::None : ServerMessages::classify(serverCodes, serverError);
        // A file path passes the server line even when open failed; that failure then shows under
        // 登入 through the switch below.
        if (!server)
            pass("伺服器", "不經伺服器：以內嵌引擎開啟資料庫檔案");
        else if (!serverError.empty() && problem == Problem::Unreachable) {
            fail("伺服器", "連不上 " + host,
                 "請確認伺服器已啟用並啟動（systemctl enable --now firebird3.0）、" + connectionFile()
                     + " 的 Database 主機名稱與連接埠正確，且防火牆允許連線（預設 3050 埠）。",
                 serverError);
            AdminOutput::skipped("登入", "連不上伺服器");
            connection_.reset();
            return;
        } else if (!serverError.empty()
                   && (problem == Problem::WireEncryptionRequired || problem == Problem::WireEncryptionIncompatible)) {
            // The client library here is Firebird 3's: its only wire encryption is Arc4.
            fail("伺服器", host + " 不接受這台電腦的連線加密",
                 problem == Problem::WireEncryptionRequired
                     ? "伺服器要求連線加密，但它允許的加密方式本機的用戶端（Firebird 3，只有 Arc4）都不支援：請在伺服器的 "
                       "firebird.conf 把 WireCryptPlugin 設為 ChaCha, Arc4（加上 Arc4），或把 WireCrypt 設為 Enabled，"
                       "再重新啟動伺服器；並確認本機 /etc/firebird/3.0/firebird.conf 的 WireCrypt 不是 Disabled。"
                     : "兩端的 WireCrypt 設定互相排斥（一端 Required、另一端 Disabled）：請把本機 "
                       "/etc/firebird/3.0/firebird.conf 與伺服器 firebird.conf 的 WireCrypt 都設為 Enabled（或兩端一致），"
                       "伺服器改了設定須重新啟動。",
                 serverError);
            AdminOutput::skipped("登入", "伺服器拒絕連線");
            connection_.reset();
            return;
        } else
            pass("伺服器", "已連上 " + host);

        if (serverError.empty()) {
            pass("登入", "以 " + user_ + " 登入，已開啟資料庫 " + database_);
            return;
        }
        // From here open failed for a reason other than reaching the server, so the connection is
        // dropped before the login line is chosen.
        connection_.reset();
        switch (problem) {
        case Problem::Login:
            fail("登入", "伺服器不接受使用者 " + user_ + " 的帳號或密碼",
                 "請確認 " + connectionFile()
                     + " 的 User_Name 與 Password；報表使用者可由管理員以 cust_prod-admin grant 使用者 建立。",
                 serverError);
            break;
        case Problem::FileDenied:
            fail("登入", "伺服器無法開啟資料庫檔案",
                 "資料庫檔案必須屬於伺服器的使用者：sudo chown firebird:firebird 檔案；sudo chmod 660 檔案。", serverError);
            break;
        case Problem::FileMissing:
            fail("登入", "伺服器上沒有這個資料庫檔案",
                 "請確認 " + connectionFile() + " 的 Database（主機:伺服器上的檔案路徑）。", serverError);
            break;
        default:
            fail("登入", "無法開啟資料庫 " + database_, "請依伺服器訊息處理。", serverError);
        }
    }

    // The key's value, what it means for this server, and what the server says the attachment
    // does.
    void checkWireCompression()
    {
        const std::string subject = "線路壓縮";
        // A value that does not parse fails without using the connection, so a bad key is reported
        // even when nothing connected.
        const std::optional<WireCompression::Setting> setting = WireCompression::parse(wireCompression_);
        if (!setting) {
            fail(subject, "WireCompression=" + wireCompression_ + " 不是 True、False 或 Auto",
                 "請把 " + connectionFile() + " [Dulmar] 段的 WireCompression 改為 True、False 或 Auto（不寫即 Auto：伺服器不在本機時開啟）。");
            return;
        }
        // An empty wanted means, as the pass text says, that no network is involved, so neither
        // the setting nor the server's answer matters.
        const std::optional<bool> wanted = WireCompression::wanted(*setting, database_);
        if (!wanted) {
            pass(subject, "不經網路，不需壓縮");
            return;
        }
        if (!connection_) {
            AdminOutput::skipped(subject, "未連線");
            return;
        }
        std::string why;
        switch (*setting) {
        case WireCompression::Setting::On:
            why = "WireCompression=True";
            break;
        case WireCompression::Setting::Off:
            why = "WireCompression=False";
            break;
        case WireCompression::Setting::Auto:
            why = std::string("WireCompression=Auto，") + (*wanted ? "伺服器不在本機" : "伺服器在本機");
            break;
        }
        // Starts as what the setting asks for; the server's own answer replaces it when one comes
        // back, while a missing row or NULL keeps the setting's value.
        std::string state = *wanted ? "開啟" : "關閉";
        try {
            const DataPacket said =
                connection_->query("SELECT RDB$GET_CONTEXT('SYSTEM', 'WIRE_COMPRESSED') FROM RDB$DATABASE", {});
            if (!said.rows.empty() && !said.rows[0].empty() && !said.rows[0][0].isNull())
                state = said.rows[0][0].asString() == "TRUE" ? "開啟" : "關閉";
        } catch (const Exception&) {
            why += "；伺服器未回報"; // a server before Firebird 3 knows no such variable
        }
        pass(subject, state + "（" + why + "）");
    }

    void checkTables()
    {
        // Each source table is read with exactly the columns the report uses, through SELECT FIRST
        // 1, so a missing column or privilege fails as it would in a run without fetching the
        // whole table. The result is discarded.
        for (const ReportSourceTable& table : reportSourceTables()) {
            std::string columns;
            for (const std::string& column : table.columns)
                columns += (columns.empty() ? "" : ", ") + column;
            const std::string subject = std::string("資料表 ") + table.name;
            if (!connection_) {
                AdminOutput::skipped(subject, "未連線");
                continue;
            }
            try {
                connection_->query("SELECT FIRST 1 " + columns + " FROM " + table.name, {});
                pass(subject, "可讀取 " + columns);
            } catch (const Exception& error) {
                // Any unreadable table makes checkProducts skip instead of failing again for the
                // same cause.
                tablesReadable_ = false;
                switch (ServerMessages::classify(serverCodesOf(error), error.message())) {
                case Problem::NoSelect:
                    fail(subject, "使用者 " + user_ + " 沒有讀取權限",
                         "請管理員執行 cust_prod-admin grant " + user_ + "，授與報表需要的權限。",
                         error.message());
                    break;
                case Problem::TableUnknown:
                    fail(subject, "資料庫中沒有這個資料表",
                         "請確認 " + connectionFile() + " 的 Database 指向店裡的銷售資料庫。", error.message());
                    break;
                case Problem::ColumnUnknown:
                    fail(subject, "缺少報表讀取的欄位（" + columns + "）",
                         "這個資料庫的結構與報表不合；請確認 Database 指向店裡的銷售資料庫。", error.message());
                    break;
                default:
                    fail(subject, "無法讀取", "請依伺服器訊息處理。", error.message());
                }
            }
        }
    }

    // Sales and return lines of the last 30 days whose product the product table does not
    // list: the report leaves them out (and says so); the shop mends the data.
    void checkProducts()
    {
        const std::string subject = "商品資料";
        // Skips with the reason that applies: no connection first, otherwise an unreadable table.
        if (!connection_ || !tablesReadable_) {
            AdminOutput::skipped(subject, connection_ ? "資料表無法讀取" : "未連線");
            return;
        }
        const QDate today = Clock::now().date();
        ReportValues values;
        // The window runs from 30 days before today's date to today, both written as yyyy/MM/dd in
        // ReportValues.
        values.DATEFROM = today.addDays(-30).toString(u"yyyy/MM/dd").toStdString();
        values.DATETO = today.toString(u"yyyy/MM/dd").toStdString();
        try {
            const DataPacket rows = connection_->query(ReportSql::commandText(ReportSql::productsNotListed(values)), {});
            if (rows.rows.empty()) {
                pass(subject, "最近 30 天的銷貨與退貨明細，商品編號都在商品資料（PROD_ITEM）中");
                return;
            }
            int64_t lines = 0;
            std::string codes;
            // Each row holds a product code in column 0 (CP950 bytes, possibly NULL) and its line
            // count in column 1. For example, rows A/3 and B/2 give lines = 5 and codes "A（3
            // 筆）、B（2 筆）".
            for (const DataRow& row : rows.rows) {
                lines += row.at(1).asInteger();
                const std::string code = row.at(0).isNull() ? "（空白）" : TextCodec::cp950ToUtf8(row.at(0).asString());
                codes += (codes.empty() ? "" : "、") + code + "（" + std::to_string(row.at(1).asInteger()) + " 筆）";
            }
            fail(subject,
                 "最近 30 天（" + values.DATEFROM + "～" + values.DATETO + "）有 " + std::to_string(lines)
                     + " 筆明細的商品編號不在商品資料中，報表不會列入：" + codes,
                 "請在商品資料（PROD_ITEM）補上這些商品，或更正明細的商品編號。");
        } catch (const Exception& error) {
            fail(subject, "無法檢查明細的商品編號", "請依伺服器訊息處理。", error.message());
        }
    }

    // The shared working table, used as a run uses it: this attachment's rows cleared, a row
    // written and deleted again. Without it, a run's own table as the run falls back to it.
    void checkReportTable()
    {
        const std::string subject = "報表暫存表";
        if (!connection_) {
            AdminOutput::skipped(subject, "未連線");
            return;
        }
        ReportValues shared;
        shared.TMPTABLE = ReportSql::SharedTableName;
        try {
            const DataPacket kind = connection_->query(ReportSql::commandText(ReportSql::sharedTableKind()), {});
            // A non-empty result means the shared table exists. Its rows for this attachment are
            // cleared before and after the test insert, so the check leaves nothing behind even if
            // rows were already there.
            if (!kind.rows.empty()) {
                connection_->execute(ReportSql::commandText(ReportSql::clearRows(shared)), {});
                // A row of the table's shape; the clearRows that follows removes it again.
                connection_->execute("INSERT INTO " + shared.TMPTABLE + " (CUST_ID, QTY) VALUES ('CHECK', 1)", {});
                connection_->execute(ReportSql::commandText(ReportSql::clearRows(shared)), {});
                pass(subject, "共用暫存表 " + shared.TMPTABLE + " 可寫入（每個連線只看得到自己的資料列，結束時不留下任何東西）");
                return;
            }
        } catch (const Exception& error) {
            // Any failure while probing or writing the shared table ends here, reported as missing
            // privileges on that table.
            fail(subject, "使用者 " + user_ + " 無法使用共用暫存表 " + shared.TMPTABLE,
                 "請管理員執行 cust_prod-admin grant " + user_ + "，授與這個資料表的 SELECT、INSERT、UPDATE、DELETE。",
                 error.message());
            return;
        }
        // Reached only when the shared table is absent; an exception above has already returned.
        checkRunsOwnTable(subject);
    }

    // A table of the report's shape, named, created and marked by the run's own request, then
    // indexed and dropped again.
    void checkRunsOwnTable(const std::string& subject)
    {
        // Appended to the pass text so that a working fallback still tells the administrator how
        // to move to the shared table.
        const std::string toSwitch = std::string("；資料庫還沒有共用暫存表 ") + ReportSql::SharedTableName
            + "，每次執行都會建立再刪除一個資料表。請管理員執行 cust_prod-admin grant " + user_
            + " 建立共用暫存表（之後報表不再建立資料表，也不需要 CREATE TABLE 權限）";
        ReportValues values;
        try {
            const DataPacket made = connection_->query(
                ReportSql::commandText(ReportSql::createMarkedTable(ReportRules::tableNamePrefix(Clock::now()))), {});
            // The created table's name comes back in the first row's first column. It is stored
            // before the index and drop steps, so the handler knows whether a table exists to
            // drop.
            values.TMPTABLE = made.rows.at(0).at(0).asString();
            connection_->execute(ReportSql::commandText(ReportSql::createIndex(values)), {});
            connection_->execute(ReportSql::commandText(ReportSql::dropTable(values)), {});
            pass(subject, "可建立、標記、建立索引並刪除（" + values.TMPTABLE + "）" + toSwitch);
        } catch (const Exception& error) {
            // An empty name means creation itself failed and there is nothing to drop. A failed
            // drop is swallowed so that the original error is the one reported.
            if (!values.TMPTABLE.empty()) {
                try {
                    connection_->execute(ReportSql::commandText(ReportSql::dropTable(values)), {});
                } catch (const Exception&) {
                    // Left for `cust_prod-admin sweep`: it carries the report table's name.
                }
            }
            if (ServerMessages::classify(serverCodesOf(error), error.message()) == Problem::NoPrivilege)
                fail(subject, "使用者 " + user_ + " 不能建立資料表",
                     "請管理員執行 cust_prod-admin grant " + user_ + "，建立共用暫存表並授與使用權限。",
                     error.message());
            else
                fail(subject, "無法建立報表暫存表", "請依伺服器訊息處理。", error.message());
        }
    }

    void checkParameterFile()
    {
        const std::string subject = "參數檔";
        // The located path also goes into the advice, so the suggested cdstool command writes the
        // file where the run will look for it.
        const std::string path = ReportFiles::findIgnoringCase(ExeDir::path(), ReportFiles::ParameterFile);
        const std::string advice = "請以 cdstool param \"報表標題\" -o " + path + " 產生參數檔。";
        try {
            const DataPacket packet = DatasetFile::load(path);
            const int field = packet.indexOf("REP_TITLE");
            // The title is the REP_TITLE field of the first row. A missing field (indexOf below
            // zero) and a file with no rows fail with the same advice; a load error fails through
            // the handler below.
            if (field < 0 || packet.rows.empty()) {
                fail(subject, path + " 沒有報表標題（欄位 REP_TITLE 的第一筆資料）", advice);
                return;
            }
            const Variant& title = packet.rows.front().at(size_t(field));
            // A NULL title shows as an empty name; the stored CP950 bytes are converted to UTF-8
            // like the rest of the output.
            pass(subject, path + "（報表標題「" + TextCodec::cp950ToUtf8(title.isNull() ? "" : title.asString()) + "」）");
        } catch (const Exception& error) {
            fail(subject, "無法讀取 " + path, advice, error.message());
        }
    }

    void checkTemplate()
    {
        const std::string path = ExeDir::file(ReportFiles::TemplatePath);
        std::ifstream in(path, std::ios::binary);
        char first = 0;
        // Reading one byte proves the file opens and is not empty; an empty template fails as
        // well.
        if (in && in.get(first))
            pass("報表範本", path);
        else
            fail("報表範本", "無法讀取 " + path, "報表範本隨程式安裝；請重新安裝程式。");
    }

    void checkPreviewPlugin()
    {
        // As the run loads it: beside the executable first, then the system's search. It stays
        // loaded: a plug-in built on a widget library is not meant to be unloaded early.
        const std::string beside = ExeDir::file(ReportFiles::PreviewLibrary);
        std::error_code ec;
        // exists with an error_code does not throw; on error it yields false and the bare name
        // goes to the system's search.
        const std::string name = std::filesystem::exists(beside, ec) ? beside : ReportFiles::PreviewLibrary;
        // RTLD_NOW resolves every symbol at once, so a missing dependency fails here rather than
        // when a report is previewed.
        void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* reason = dlerror();
            fail("預覽模組", "無法載入 " + name, "預覽模組隨程式安裝；請重新安裝程式，或依訊息補上缺少的程式庫。",
                 reason ? reason : "");
            return;
        }
        // The plug-in must export ShowForm; a library that loads but lacks it fails on a line of
        // its own.
        if (!dlsym(library, "ShowForm")) {
            fail("預覽模組", name + " 沒有 ShowForm", "預覽模組隨程式安裝；請重新安裝程式。");
            return;
        }
        pass("預覽模組", name);
    }

    void checkWorkDirectory()
    {
        const std::string subject = "工作目錄";
        try {
            const std::string dir = WorkDir::ensure();
            // Errors from WorkDir::ensure and a failed probe write reach the same handler.
            const std::string probe = dir + "/cust_prod-admin-check.tmp";
            {
                // The stream sits in its own block so it is closed before the file is removed.
                std::ofstream out(probe, std::ios::binary | std::ios::trunc);
                out << "check\n";
                // A failed write makes the flush fail, which becomes an EInOutError naming the
                // directory for the handler below.
                if (!out.flush())
                    throw EInOutError("Cannot write to \"" + dir + "\".");
            }
            std::filesystem::remove(probe);
            pass(subject, dir + " 可寫入");
        } catch (const Exception& error) {
            fail(subject, "報表的交接檔無處可寫",
                 "請讓使用者能建立並寫入訊息中的目錄（安裝的程式用使用者自己的 ~/.local/share/cust_prod）。",
                 error.message());
        }
    }

    // Null whenever connect failed; every database check tests it first.
    std::unique_ptr<TSQLConnection> connection_;
    // The trimmed Database value, read even when open fails, so later checks can still report it.
    std::string database_;
    std::string user_;
    // The raw WireCompression value, judged by checkWireCompression through
    // WireCompression::parse.
    std::string wireCompression_;
    // Counts fail calls only; it picks the summary line and the exit status.
    int failures_ = 0;
    // Starts true so checkProducts runs when every table reads; checkTables clears it on any
    // unreadable table.
    bool tablesReadable_ = true;
};

}

int runCheck()
{
    // A fresh Check per call, so the counter, flags and connection start empty.
    return Check().run();
}
