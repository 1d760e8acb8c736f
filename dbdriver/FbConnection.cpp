#include "FbConnection.h"

#include "FbPreparedStatement.h"
#include "FbSqlda.h"
#include "Trimmed.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {
// The transaction existence block that isc_start_multiple takes (not declared in ibase.h).
struct TransactionBlock {
    isc_db_handle* db;
    long tpbLength;
    char* tpb;
};

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The parameters' boolean rule: true exactly when the trimmed value, upper-cased, is TRUE.
bool isTrue(const std::string& value)
{
    return lower(trimmed(value)) == "true";
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void addClumplet(std::vector<char>& buffer, char tag, const std::string& value)
{
    buffer.push_back(tag);
    buffer.push_back(static_cast<char>(std::min<size_t>(value.size(), 255)));
    buffer.insert(buffer.end(), value.begin(), value.begin() + std::min<size_t>(value.size(), 255));
}

// An immediate execution refused before the statement ran, for a reason of that way of running
// it alone: a statement that returns rows ("SQLDA error", no place for its output), or a text
// that the client library's own look at it (it checks for statements it must handle itself)
// cannot split into tokens, which it reports in its own words instead of the server's.
bool refusedAsImmediate(const ISC_STATUS* status)
{
    for (int i = 0; i < ISC_STATUS_LENGTH - 2 && status[i] != isc_arg_end;) {
        if (status[i] == isc_arg_gds && status[i + 1] == isc_dsql_sqlda_err)
            return true;
        i += status[i] == isc_arg_cstring ? 3 : 2;  // a counted string has a length and a pointer
    }
    return status[0] == isc_arg_gds && status[1] == isc_random && status[2] == isc_arg_string
        && std::strcmp(reinterpret_cast<const char*>(status[3]), "Parse to tokens error") == 0;
}

// The client library's words for a connection that is gone: the server stopped, crashed or was
// shut down, or the network between dropped. Nothing sent on such an attachment can work again.
bool connectionGone(const ISC_STATUS* status)
{
    for (int i = 0; i < ISC_STATUS_LENGTH - 2 && status[i] != isc_arg_end;) {
        if (status[i] == isc_arg_gds) {
            switch (status[i + 1]) {
            case isc_network_error:
            case isc_net_read_err:
            case isc_net_write_err:
            case isc_lost_db_connection:
            case isc_conn_lost:
            case isc_shutdown:
            case isc_att_shutdown:
            case isc_bad_db_handle:
                return true;
            default:
                break;
            }
        }
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

bool hasCode(const ISC_STATUS* status, ISC_STATUS code)
{
    for (int i = 0; i < ISC_STATUS_LENGTH - 2 && status[i] != isc_arg_end;) {
        if (status[i] == isc_arg_gds && status[i + 1] == code)
            return true;
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// The codes of a status vector: its ISC codes, and a system error number as -errno.
std::vector<long> codesOf(const ISC_STATUS* status)
{
    std::vector<long> codes;
    for (int i = 0; i < ISC_STATUS_LENGTH - 2 && status[i] != isc_arg_end;) {
        if (status[i] == isc_arg_gds)
            codes.push_back(static_cast<long>(status[i + 1]));
        else if (status[i] == isc_arg_unix)
            codes.push_back(-static_cast<long>(status[i + 1]));
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

int statementTypeOf(const FbClientLibrary& client, isc_stmt_handle* stmt, std::string& error)
{
    ISC_STATUS_ARRAY status{};
    const char items[] = {isc_info_sql_stmt_type};
    char buffer[16]{};
    if (client.sqlInfo(status, stmt, sizeof items, items, sizeof buffer, buffer)) {
        error = client.errorText(status);
        return -1;
    }
    if (buffer[0] != isc_info_sql_stmt_type)
        return 0;
    short length = static_cast<short>((buffer[1] & 0xFF) | ((buffer[2] & 0xFF) << 8));
    int type = 0;
    for (short i = 0; i < length && i < 4; ++i)
        type |= (buffer[3 + i] & 0xFF) << (8 * i);
    return type;
}
}

FbConnection::FbConnection(std::shared_ptr<FbClientLibrary> client)
    : client_(std::move(client))
{
}

FbConnection::~FbConnection()
{
    disconnect();
}

void FbConnection::setOption(const std::string& key, const std::string& value)
{
    const std::string name = lower(trimmed(key));
    if (name == "rolename")
        roleName_ = trimmed(value);
    else if (name == "servercharset")
        serverCharSet_ = trimmed(value);
    else if (name == "sqldialect") {
        int dialect = std::atoi(trimmed(value).c_str());
        dialect_ = static_cast<unsigned short>(dialect >= 1 && dialect <= 3 ? dialect : 3);
    } else if (name == "waitonlocks")
        waitOnLocks_ = isTrue(value);
    else if (name == "locktimeout") {
        int seconds = std::atoi(trimmed(value).c_str());
        lockTimeoutSeconds_ = seconds > 0 ? seconds : 60;
    } else if (name == "connecttimeout") {
        int seconds = std::atoi(trimmed(value).c_str());
        connectTimeoutSeconds_ = seconds > 0 ? seconds : 15;
    } else if (name == "transisolation" || endsWith(name, " transisolation"))
        repeatableRead_ = lower(trimmed(value)) == "repeatableread";
    else if (name == "trim char")
        trimChar_ = isTrue(value);
    else if (name == "wirecompression")
        // A value that is none of the three is the default's: the administrator's check names it.
        wireCompression_ = WireCompression::parse(value).value_or(WireCompression::Setting::Auto);
    else if (name == "blobsize") {
        long long kilobytes = std::atoll(trimmed(value).c_str());
        blobSizeBytes_ = kilobytes < 0 ? -1 : kilobytes * 1024;
    }
    // "CommitRetain" is accepted and has no effect: a retained commit would keep the
    // statement's transaction alive, and a live transaction on a table blocks DROP TABLE.
}

bool FbConnection::connect(const std::string& database, const std::string& user,
                           const std::string& password, std::string& error)
{
    disconnect();
    lastCodes_.clear();
    std::vector<char> dpb{isc_dpb_version1};
    if (!user.empty())
        addClumplet(dpb, isc_dpb_user_name, user);
    if (!password.empty())
        addClumplet(dpb, isc_dpb_password, password);
    if (!roleName_.empty())
        addClumplet(dpb, isc_dpb_sql_role_name, roleName_);
    if (!serverCharSet_.empty())
        addClumplet(dpb, isc_dpb_lc_ctype, serverCharSet_);
    addClumplet(dpb, isc_dpb_sql_dialect, std::string(1, static_cast<char>(dialect_)));
    // The client library's own setting for this attachment alone; said either way, so that a
    // client configuration file of the desk does not decide it behind the key's back.
    if (const std::optional<bool> compress = WireCompression::wanted(wireCompression_, database))
        addClumplet(dpb, isc_dpb_config, *compress ? "WireCompression=true" : "WireCompression=false");
    // A server that is down or does not answer is given up after this long, not after the
    // operating system's own connect time-out (minutes).
    std::string timeout(4, '\0');
    for (int i = 0; i < 4; ++i)
        timeout[i] = static_cast<char>((connectTimeoutSeconds_ >> (8 * i)) & 0xFF);
    addClumplet(dpb, isc_dpb_connect_timeout, timeout);

    ISC_STATUS_ARRAY status{};
    if (client_->attachDatabase(status, 0, database.c_str(), &db_, static_cast<short>(dpb.size()),
                                dpb.data())) {
        lastCodes_ = codesOf(status);
        error = client_->errorText(status);
        db_ = 0;
        return false;
    }
    lost_ = false;
    cut_ = false;
    cancelTarget_ = db_;
    askForFirebird3Types();
    return true;
}

bool FbConnection::cancelOperation()
{
    cancelled_ = true;
    isc_db_handle db = cancelTarget_;
    if (!db)
        return false;
    ISC_STATUS_ARRAY status{};
    return client_->cancelOperation(status, &db, fb_cancel_raise) == 0;
}

bool FbConnection::cutAttachment()
{
    cancelled_ = true;
    isc_db_handle db = cancelTarget_;
    if (!db)
        return false;
    cut_ = true;
    // The client library closes the attachment's socket at once (a remote server), or the
    // engine shuts the attachment down (the embedded one); either way the call in progress
    // fails with a lost connection.
    ISC_STATUS_ARRAY status{};
    client_->cancelOperation(status, &db, fb_cancel_abort);
    return true;
}

void FbConnection::askForFirebird3Types()
{
    // A server of version 4 or later sends 128-bit integers (NUMERIC(38), the SUM of a
    // NUMERIC column), decimal floats and times with their zone, which a Firebird 3 client
    // library cannot describe ("Data type unknown"). Asked once per attachment, it sends their
    // Firebird 3 forms instead. Earlier servers know neither the types nor the question.
    DataPacket newer;
    std::string error;
    const char* const question = "SELECT 1 FROM RDB$DATABASE WHERE CAST(SUBSTRING(RDB$GET_CONTEXT('SYSTEM', "
                                 "'ENGINE_VERSION') FROM 1 FOR POSITION('.' IN RDB$GET_CONTEXT('SYSTEM', "
                                 "'ENGINE_VERSION')) - 1) AS INTEGER) >= 4";
    PacketSink sink(newer);
    if (!runOnce(question, {}, &sink, true, error) || newer.rows.empty())
        return;
    for (const char* bind : {"SET BIND OF INT128 TO LEGACY", "SET BIND OF DECFLOAT TO LEGACY",
                             "SET BIND OF TIME ZONE TO LEGACY"})
        runOnce(bind, {}, nullptr, false, error);
}

bool FbConnection::stillThere()
{
    if (!db_ || lost_)
        return false;
    ISC_STATUS_ARRAY status{};
    if (client_->ping(status, &db_))
        failure(status);
    return !lost_;
}

void FbConnection::disconnect()
{
    if (bulk_)
        rollback(bulk_);
    cancelTarget_ = 0;
    if (db_) {
        ISC_STATUS_ARRAY status{};
        client_->detachDatabase(status, &db_);
        db_ = 0;
    }
}

bool FbConnection::startTransaction(bool readOnly, isc_tr_handle& tr, std::string& error)
{
    std::vector<char> tpb{isc_tpb_version3, readOnly ? char(isc_tpb_read) : char(isc_tpb_write)};
    if (repeatableRead_)
        tpb.push_back(isc_tpb_concurrency);
    else {
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
    }
    if (waitOnLocks_) {
        // A lock held by another attachment is waited for, but not for ever: a window that
        // hangs for good is worse than the server's lock time-out message.
        tpb.push_back(isc_tpb_wait);
        tpb.push_back(isc_tpb_lock_timeout);
        tpb.push_back(4);
        for (int i = 0; i < 4; ++i)
            tpb.push_back(static_cast<char>((lockTimeoutSeconds_ >> (8 * i)) & 0xFF));
    } else
        tpb.push_back(isc_tpb_nowait);

    TransactionBlock teb{&db_, static_cast<long>(tpb.size()), tpb.data()};
    ISC_STATUS_ARRAY status{};
    tr = 0;
    if (client_->startMultiple(status, &tr, 1, &teb)) {
        error = failure(status);
        tr = 0;
        return false;
    }
    return true;
}

bool FbConnection::commit(isc_tr_handle& tr, std::string& error)
{
    ISC_STATUS_ARRAY status{};
    if (client_->commitTransaction(status, &tr)) {
        error = failure(status);
        rollback(tr);
        return false;
    }
    tr = 0;
    return true;
}

void FbConnection::rollback(isc_tr_handle& tr)
{
    if (!tr)
        return;
    ISC_STATUS_ARRAY status{};
    // A statement that failed on its own way (a blob read, a statement's info) still shows a
    // lost connection here.
    if (client_->rollbackTransaction(status, &tr))
        failure(status);
    tr = 0;
}

std::string FbConnection::failure(const ISC_STATUS* status)
{
    lastCodes_ = codesOf(status);
    if (connectionGone(status))
        lost_ = true;
    // A lock that was waited for until the other transaction committed, and then found the
    // row changed (FB3's read committed does not read it again); not the lock time-out.
    if ((hasCode(status, isc_update_conflict) || hasCode(status, isc_deadlock)) && !hasCode(status, isc_lock_timeout))
        conflict_ = true;
    return client_->errorText(status);
}

void FbConnection::dropStatement(isc_stmt_handle& stmt)
{
    if (!stmt)
        return;
    ISC_STATUS_ARRAY status{};
    client_->freeStatement(status, &stmt, DSQL_drop);
    stmt = 0;
}

bool FbConnection::prepareStatement(const std::string& sql, isc_tr_handle& tr, isc_stmt_handle& stmt,
                                    FbSqlda& columns, int& statementType, std::string& error)
{
    ISC_STATUS_ARRAY status{};
    stmt = 0;
    if (client_->allocateStatement(status, &db_, &stmt)) {
        error = failure(status);
        stmt = 0;
        return false;
    }
    // The length argument is 16 bits wide; 0 means "up to the terminating zero".
    const unsigned short length = sql.size() < 65536 ? static_cast<unsigned short>(sql.size()) : 0;
    if (client_->prepare(status, &tr, &stmt, length, sql.c_str(), dialect_, columns.get())) {
        error = failure(status);
        dropStatement(stmt);
        return false;
    }
    if (columns.needsResize()) {
        columns.resize(columns.count());
        if (client_->describe(status, &stmt, dialect_, columns.get())) {
            error = failure(status);
            dropStatement(stmt);
            return false;
        }
    }
    columns.allocateColumns();
    statementType = statementTypeOf(*client_, &stmt, error);
    if (statementType < 0) {
        dropStatement(stmt);
        return false;
    }
    return true;
}

bool FbConnection::run(isc_stmt_handle* stmt, FbSqlda& columns, int statementType,
                       const DbxParams& params, isc_tr_handle& tr, IDbxRowSink* rows, std::string& error)
{
    ISC_STATUS_ARRAY status{};
    FbSqlda inputs(std::max<int>(1, static_cast<int>(params.size())));
    if (client_->describeBind(status, stmt, dialect_, inputs.get())) {
        error = failure(status);
        return false;
    }
    if (inputs.needsResize()) {
        inputs.resize(inputs.count());
        if (client_->describeBind(status, stmt, dialect_, inputs.get())) {
            error = failure(status);
            return false;
        }
    }
    if (!inputs.bind(params, error))
        return false;
    XSQLDA* in = inputs.count() ? inputs.get() : nullptr;

    if (rows && !rows->begin(columns.fieldDescs(trimChar_), error))
        return false;
    const FbSqlda::BlobReader blobs{client_.get(), &db_, &tr, blobSizeBytes_};

    if (statementType == isc_info_sql_stmt_select || statementType == isc_info_sql_stmt_select_for_upd) {
        if (client_->execute(status, &tr, stmt, dialect_, in)) {
            error = failure(status);
            return false;
        }
        if (rows) {
            for (;;) {
                ISC_STATUS result = client_->fetch(status, stmt, dialect_, columns.get());
                if (result == 100)
                    break;
                if (result) {
                    error = failure(status);
                    return false;
                }
                if (cancelled_) {
                    error = "operation was cancelled";
                    return false;
                }
                DataRow row;
                if (!columns.readRow(row, trimChar_, blobs, error) || !rows->add(row, error))
                    return false;
            }
        }
        client_->freeStatement(status, stmt, DSQL_close);
        return true;
    }

    XSQLDA* out = columns.count() ? columns.get() : nullptr;
    if (client_->execute2(status, &tr, stmt, dialect_, in, out)) {
        error = failure(status);
        return false;
    }
    if (rows && out) {
        DataRow row;
        if (!columns.readRow(row, trimChar_, blobs, error) || !rows->add(row, error))
            return false;
    }
    return true;
}

bool FbConnection::runOnce(const std::string& sql, const DbxParams& params, IDbxRowSink* rows,
                           bool readOnly, std::string& error)
{
    lastCodes_.clear();
    if (!db_) {
        error = "Database not connected";
        return false;
    }
    isc_tr_handle tr = bulk_;
    if (!bulk_ && !startTransaction(readOnly, tr, error))
        return false;

    // A statement whose rows nobody reads goes to the server with its values in one request,
    // prepared and run together: a round trip and several client calls fewer than preparing,
    // describing and executing it, which is much of the cost of a loop of short statements
    // (the report's return merge). The few statements that do not suit that way are refused
    // before they run and take the prepared way, so what they do and say stays the same.
    if (!rows && !readOnly) {
        const Immediate outcome = runImmediate(sql, params, tr, error);
        if (outcome != Immediate::NotSuitable) {
            const bool done = outcome == Immediate::Done;
            if (bulk_)
                return done;
            if (!done) {
                rollback(tr);
                return false;
            }
            return commit(tr, error);
        }
        error.clear();
    }

    isc_stmt_handle stmt = 0;
    FbSqlda columns;
    int statementType = 0;
    bool ok = prepareStatement(sql, tr, stmt, columns, statementType, error)
        && run(&stmt, columns, statementType, params, tr, rows, error);
    // The handle goes before the transaction ends: a prepared handle on a table, like a live
    // transaction that used it, makes the server refuse DROP TABLE.
    dropStatement(stmt);
    if (bulk_)
        return ok;
    if (!ok) {
        rollback(tr);
        return false;
    }
    return commit(tr, error);
}

FbConnection::Immediate FbConnection::runImmediate(const std::string& sql, const DbxParams& params,
                                                   isc_tr_handle& tr, std::string& error)
{
    const int count = static_cast<int>(params.size());
    FbSqlda inputs(std::max(1, count));
    inputs.get()->sqld = static_cast<ISC_SHORT>(count);
    if (!inputs.bind(params, error))
        return Immediate::Failed;
    ISC_STATUS_ARRAY status{};
    // The length argument is 16 bits wide; 0 means "up to the terminating zero".
    const unsigned short length = sql.size() < 65536 ? static_cast<unsigned short>(sql.size()) : 0;
    if (client_->executeImmediate(status, &db_, &tr, length, sql.c_str(), dialect_, count ? inputs.get() : nullptr)) {
        if (refusedAsImmediate(status))
            return Immediate::NotSuitable;
        error = failure(status);
        return Immediate::Failed;
    }
    return Immediate::Done;
}

bool FbConnection::execute(const std::string& sql, const DbxParams& params, DataPacket* rows,
                           std::string& error)
{
    // Waiting on locks means a statement that meets another transaction's change waits for it
    // instead of failing. The server waits, but when the other transaction commits, a read
    // committed transaction of this server version fails with an update conflict rather than
    // going on with the committed row. Catalogue changes meet that whenever two attachments
    // make tables at the same moment (both update the same system rows). The failed statement
    // was rolled back whole, in a transaction of its own, so running it again in a new one
    // finishes the wait: the other transaction's work is committed by then. Only conflicts,
    // only for statements that run alone, and no longer than the lock time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(lockTimeoutSeconds_);
    cancelled_ = false;
    for (;;) {
        conflict_ = false;
        std::optional<PacketSink> sink;
        if (rows)
            sink.emplace(*rows);
        if (runOnce(sql, params, rows ? &*sink : nullptr, false, error))
            return true;
        if (!conflict_ || !waitOnLocks_ || bulk_ || std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

namespace {

// A statement that begins with SELECT or WITH only reads.
bool isPlainSelect(const std::string& sql)
{
    size_t i = sql.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return false;
    size_t end = i;
    while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end])))
        ++end;
    std::string word = sql.substr(i, end - i);
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word == "SELECT" || word == "WITH";
}

}

bool FbConnection::query(const std::string& sql, const DbxParams& params, DataPacket& rows,
                         std::string& error)
{
    // A plain SELECT reads in a read-only transaction. Anything else that returns rows (a
    // selectable EXECUTE BLOCK that creates a table and returns its name) may change the
    // database: it runs as a statement without rows does, in a read-write transaction with
    // the rerun after a catalogue conflict.
    if (!isPlainSelect(sql))
        return execute(sql, params, &rows, error);
    cancelled_ = false;
    PacketSink sink(rows);
    return runOnce(sql, params, &sink, true, error);
}

bool FbConnection::queryInto(const std::string& sql, const DbxParams& params, IDbxRowSink& sink,
                             std::string& error)
{
    // Only a plain SELECT: a statement that changes the database is not run again after a
    // conflict once some of its rows have gone to the sink.
    if (!isPlainSelect(sql)) {
        error = "Only a SELECT statement can hand over its rows as they are fetched";
        return false;
    }
    cancelled_ = false;
    return runOnce(sql, params, &sink, true, error);
}

std::unique_ptr<IDbxStatement> FbConnection::prepare(const std::string& sql, std::string& error)
{
    lastCodes_.clear();
    if (!db_) {
        error = "Database not connected";
        return nullptr;
    }
    auto statement = std::make_unique<FbPreparedStatement>(*this);
    if (!statement->prepare(sql, error))
        return nullptr;
    return statement;
}

bool FbConnection::beginBulk(std::string& error)
{
    if (bulk_) {
        error = "A bulk transaction is already open";
        return false;
    }
    if (!db_) {
        error = "Database not connected";
        return false;
    }
    return startTransaction(false, bulk_, error);
}

bool FbConnection::endBulk(bool commitIt, std::string& error)
{
    if (!bulk_)
        return true;
    if (!commitIt) {
        rollback(bulk_);
        return true;
    }
    return commit(bulk_, error);
}
