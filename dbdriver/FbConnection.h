#pragma once
// One attachment to a database, embedded or on a server. Every statement runs in a transaction
// of its own: started for the statement, committed when it completes, rolled back when it
// fails; a statement's handle is dropped before its transaction ends. Nothing stays prepared
// or active between statements, so DDL (DROP TABLE) never finds the table in use by us.

#include "DbxDriverApi.h"
#include "FbClientLibrary.h"
#include "WireCompression.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class FbSqlda;

// Rows kept in memory, for the callers that want them all.
class PacketSink : public IDbxRowSink {
public:
    explicit PacketSink(DataPacket& packet) : packet_(packet) {}
    bool begin(const std::vector<FieldDesc>& fields, std::string&) override
    {
        packet_.fields = fields;
        packet_.rows.clear();
        return true;
    }
    bool add(DataRow& row, std::string&) override
    {
        packet_.rows.push_back(std::move(row));
        return true;
    }

private:
    DataPacket& packet_;
};

class FbConnection : public IDbxConnection {
public:
    explicit FbConnection(std::shared_ptr<FbClientLibrary> client);
    ~FbConnection() override;

    void setOption(const std::string& key, const std::string& value) override;
    bool connect(const std::string& database, const std::string& user,
                 const std::string& password, std::string& error) override;
    bool connected() const override { return db_ != 0; }
    bool lost() const override { return lost_ || cut_; }
    bool stillThere() override;
    void disconnect() override;

    bool execute(const std::string& sql, const DbxParams& params, DataPacket* rows,
                 std::string& error) override;
    bool query(const std::string& sql, const DbxParams& params, DataPacket& rows,
               std::string& error) override;
    bool queryInto(const std::string& sql, const DbxParams& params, IDbxRowSink& sink,
                   std::string& error) override;
    std::unique_ptr<IDbxStatement> prepare(const std::string& sql, std::string& error) override;
    bool beginBulk(std::string& error) override;
    bool endBulk(bool commit, std::string& error) override;
    bool cancelOperation() override;
    bool cutAttachment() override;

    // Used by the prepared statement.
    const FbClientLibrary& client() const { return *client_; }
    isc_db_handle* db() { return &db_; }
    unsigned short dialect() const { return dialect_; }
    bool inBulk() const { return bulk_ != 0; }
    isc_tr_handle bulkTransaction() const { return bulk_; }
    bool startTransaction(bool readOnly, isc_tr_handle& tr, std::string& error);
    // Commits; a commit that fails is rolled back, since the transaction is still live.
    bool commit(isc_tr_handle& tr, std::string& error);
    void rollback(isc_tr_handle& tr);
    // Runs a prepared statement in `tr` and hands its rows to `rows` when given.
    bool run(isc_stmt_handle* stmt, FbSqlda& columns, int statementType, const DbxParams& params,
             isc_tr_handle& tr, IDbxRowSink* rows, std::string& error);
    // Allocates and prepares `sql`, describing its columns; returns the statement type.
    bool prepareStatement(const std::string& sql, isc_tr_handle& tr, isc_stmt_handle& stmt,
                          FbSqlda& columns, int& statementType, std::string& error);
    void dropStatement(isc_stmt_handle& stmt);
    // The status vector's text; a connection-gone error marks the connection lost. Its codes
    // are kept for lastErrorCodes.
    std::string failure(const ISC_STATUS* status);
    std::vector<long> lastErrorCodes() const override { return lastCodes_; }

private:
    // At connection: a server of version 4 or later asked for its newer types in their
    // Firebird 3 forms (SET BIND ... TO LEGACY).
    void askForFirebird3Types();

    enum class Immediate { Done, Failed, NotSuitable };
    // Prepares and runs `sql` in one request, without reading rows.
    Immediate runImmediate(const std::string& sql, const DbxParams& params, isc_tr_handle& tr,
                           std::string& error);
    bool runOnce(const std::string& sql, const DbxParams& params, IDbxRowSink* rows, bool readOnly,
                 std::string& error);

    std::shared_ptr<FbClientLibrary> client_;
    isc_db_handle db_ = 0;
    isc_tr_handle bulk_ = 0;
    bool lost_ = false;
    // What another thread's cancel reaches: the attachment while it is open, and the flag the
    // loop reading rows looks at (rows already at the client need no server to stop).
    std::atomic<isc_db_handle> cancelTarget_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> cut_{false};  // cutAttachment() since the last connect
    std::vector<long> lastCodes_;
    bool conflict_ = false;  // the last failure was an update conflict or a deadlock

    // Options (see docs/database.md).
    std::string roleName_;
    std::string serverCharSet_;
    unsigned short dialect_ = 3;
    bool waitOnLocks_ = true;
    int lockTimeoutSeconds_ = 60;
    int connectTimeoutSeconds_ = 15;
    bool repeatableRead_ = false;
    bool trimChar_ = false;
    long long blobSizeBytes_ = -1;
    WireCompression::Setting wireCompression_ = WireCompression::Setting::Auto;
};
