/*
 * Runs one statement that is prepared once and then executed any number of times. prepare and
 * execute both use the connection's bulk transaction when one is open and leave it running for
 * endBulk. Otherwise each starts its own transaction, commits it on success and rolls it back on
 * failure. Rows are gathered only when the caller passes a packet. The handle is dropped on
 * destruction only while the connection is still attached.
 */
#include "FbPreparedStatement.h"

#include "FbConnection.h"

#include <optional>

FbPreparedStatement::FbPreparedStatement(FbConnection& connection)
    : connection_(connection)
{
}

FbPreparedStatement::~FbPreparedStatement()
{
    if (connection_.connected())
        connection_.dropStatement(stmt_);
}

bool FbPreparedStatement::prepare(const std::string& sql, std::string& error)
{
    isc_tr_handle tr = connection_.bulkTransaction();
    if (!tr && !connection_.startTransaction(true, tr, error))
        return false;
    bool ok = connection_.prepareStatement(sql, tr, stmt_, columns_, statementType_, error);
    if (connection_.inBulk())
        return ok;
    if (!ok) {
        connection_.rollback(tr);
        return false;
    }
    return connection_.commit(tr, error);
}

bool FbPreparedStatement::execute(const DbxParams& params, DataPacket* rows, std::string& error)
{
    // A SELECT reads in a read-only transaction, whose commit writes nothing.
    const bool readOnly = statementType_ == isc_info_sql_stmt_select;
    isc_tr_handle tr = connection_.bulkTransaction();
    if (!tr && !connection_.startTransaction(readOnly, tr, error))
        return false;
    std::optional<PacketSink> sink;
    if (rows)
        sink.emplace(*rows);
    bool ok = connection_.run(&stmt_, columns_, statementType_, params, tr, rows ? &*sink : nullptr, error);
    if (connection_.inBulk())
        return ok;
    if (!ok) {
        connection_.rollback(tr);
        return false;
    }
    return connection_.commit(tr, error);
}
