/*
 * Carries one report run through its steps against the database. readCriteria resets the run's
 * state and fills values_ from the criteria; buildTable makes the table, or reuses the shared one,
 * then fills it, merges returns and applies the minimum; anythingToReport and fetchResult read it
 * back; fillHeader writes the header dataset; dropTable cleans up. The bulk statements go through
 * the bulk query, while built requests go straight to that query's connection through request().
 * tableMade_ and shared_, set by createTable, decide what dropTable asks of the database. Phases,
 * statements, progress and messages go to the observer when one is set.
 */
#include "ReportEngine.h"

#include "ClientDataSet.h"
#include "Clock.h"
#include "Exception.h"
#include "MinimumAmount.h"
#include "Field.h"
#include "ReportFiles.h"
#include "ReportRunObserver.h"
#include "ReportServerBlocks.h"
#include "SQLConnection.h"
#include "SQLQuery.h"
#include "TextCodec.h"
#include "Variant.h"

namespace {

// The header record: Field0 to Field12 of 50 bytes, Field13 (the remark) of 200.
constexpr int headerFieldCount = 14;
constexpr int headerFieldSize = 50;
constexpr int remarkFieldSize = ReportRules::RemarkBytes;
constexpr int titleField = 12;
constexpr int remarkField = 13;

// A null reads as an empty text rather than through the variant's conversion.
std::string textOf(const Variant& value)
{
    return value.isNull() ? std::string() : value.asString();
}

}

ReportEngine::ReportEngine(const ReportDataObjects& objects) : objects_(objects) {}

void ReportEngine::readCriteria(const ReportCriteria& criteria)
{
    // Resetting the flags means a run that fails while reading its criteria leaves dropTable with
    // nothing to ask of the database.
    values_ = ReportValues{};
    missingProducts_.clear();
    tableMade_ = false;
    shared_ = false;
    started_ = Clock::now();
    // Holds an empty set of lines until fetchResult builds the result statement.
    resultLines_.emplace();
    values_.DATEFROM = ReportRules::periodDate(criteria.dateFrom);
    values_.DATETO = ReportRules::periodDate(criteria.dateTo);
    ReportRules::checkPeriodOrder(values_.DATEFROM, values_.DATETO);
    ReportRules::customerRange(criteria.custFrom, criteria.custTo, values_);
    values_.MINAMOUNT = ReportRules::minimumAmount(criteria.minimum);
    ReportRules::checkRemark(criteria.remark);
}

void ReportEngine::buildTable()
{
    createTable();
    phase(ReportPhase::FillSales);
    execute(*objects_.bulk, ReportSql::fillSales(values_));
    // The shared table was made with its index.
    if (!shared_) {
        phase(ReportPhase::CreateIndex);
        execute(*objects_.bulk, ReportSql::createIndex(values_));
    }
    mergeReturns();
    applyMinimum();
    // The bulk query is left closed, whichever steps ran.
    objects_.bulk->close();
}

void ReportEngine::createTable()
{
    if (observer_)
        observer_->messagesCleared();
    message(QStringLiteral("暫存資料建置中..."));

    phase(ReportPhase::CreateTable);
    shared_ = useSharedTable();
    // The shared table counts as made, so that dropTable clears this attachment's rows in it.
    if (shared_) {
        values_.TMPTABLE = ReportSql::SharedTableName;
        tableMade_ = true;
    } else {
        // The request answers with the created table's name in its first row and column; without
        // one, TMPTABLE stays empty and tableMade_ false.
        const DataPacket named = request(ReportSql::createMarkedTable(ReportRules::tableNamePrefix(started_)), true);
        values_.TMPTABLE = named.rows.empty() || named.rows[0].empty() || named.rows[0][0].isNull()
            ? std::string()
            : named.rows[0][0].asString();
        tableMade_ = !values_.TMPTABLE.empty();
    }
    // progress_ is now 3, so the message line below reads "...CAST3 .....".
    progress(3);
    // The phase in the clerk's words beside the statement's tag, which support staff go by.
    message(QStringLiteral("暫存表已建立 CAST") + QString::number(progress_) + QStringLiteral(" ....."));
}

bool ReportEngine::useSharedTable()
{
    ReportValues shared;
    shared.TMPTABLE = ReportSql::SharedTableName;
    // Made once per database, by the administrator's grant or by the first run whose login may
    // create tables; when two desks make it at once, one of them fails and finds the other's.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DataPacket kind = request(ReportSql::sharedTableKind(), true);
        if (kind.rows.empty()) {
            if (attempt > 0)
                return false;
            try {
                request(ReportSql::makeSharedTable(), false);
            } catch (const ESQLError&) {
                // This login may not create tables, or another desk made it meanwhile.
            }
            continue;
        }
        // Something else of that name (a table of another kind, a view): the per-run table.
        if (kind.rows[0].empty() || kind.rows[0][0].isNull() || kind.rows[0][0].asInteger() != ReportSql::SharedTableKind)
            return false;
        // Creating the run's table becomes clearing this attachment's rows, which a run before
        // on the same attachment may have left when its clean-up failed. A login without the
        // rights on the shared table (one granted before it was made) uses the per-run table.
        try {
            // Only TMPTABLE is set in these values, so the clearing names the shared table.
            request(ReportSql::clearRows(shared), false);
            return true;
        } catch (const ESQLError&) {
            return false;
        }
    }
    return false;
}

void ReportEngine::mergeReturns()
{
    phase(ReportPhase::MergeReturns);
    runAsOneUnit(ReportSql::mergeReturns(values_));
}

void ReportEngine::applyMinimum()
{
    // A blank minimum skips the step and its phase.
    if (ReportRules::isBlank(values_.MINAMOUNT))
        return;
    phase(ReportPhase::Minimum);
    runAsOneUnit(ReportSql::removeCustomersUnderMinimum(values_));
}

void ReportEngine::runAsOneUnit(const StatementLines& lines)
{
    const DataPacket answer = request(lines, true);
    // No row means the unit met no null and counted no missing products.
    if (answer.rows.empty())
        return;
    const DataRow& row = answer.rows[0];
    // A column the answer lacks, or a row shorter than the column list, reads as null.
    const auto column = [&](const char* name) -> Variant {
        const int at = answer.indexOf(name);
        return at < 0 || at >= static_cast<int>(row.size()) ? Variant() : row[at];
    };
    const Variant missing = column(ReportSql::MissingLines);
    if (!missing.isNull() && missing.asInteger() > 0)
        tellMissingProducts(missing.asInteger(), textOf(column(ReportSql::MissingCodes)));
    const Variant readAs = column(ReportSql::NullReadAs);
    if (readAs.isNull())
        return;
    // The message of reading that null, as the row-by-row run gave it, under a line that names
    // the document to mend.
    const Variant null;
    try {
        if (readAs.asString() == "Double")
            (void)null.asDouble();
        else
            (void)null.asString();
    } catch (Exception& error) {
        const std::string first = ReportRules::nullValueLine(textOf(column(ReportSql::NullField)),
                                                            textOf(column(ReportSql::NullDocument)));
        if (!first.empty())
            error.setMessage(first + "\n" + error.message());
        throw;
    }
}

// Splits the codes at newlines: "A\nB" gives A and B, "A\n" gives A alone, an empty text gives no
// codes.
void ReportEngine::tellMissingProducts(int64_t lines, const std::string& codes)
{
    std::vector<std::string> shown;
    size_t start = 0;
    while (start < codes.size()) {
        size_t end = codes.find('\n', start);
        if (end == std::string::npos)
            end = codes.size();
        shown.push_back(codes.substr(start, end - start));
        start = end + 1;
    }
    missingProducts_ = ReportRules::missingProductsLine(lines, shown);
    message(missingProducts_);
}

bool ReportEngine::anythingToReport()
{
    phase(ReportPhase::FinalCheck);
    open(*objects_.bulk, ReportSql::anyCustomerLeft(values_));
    // True when the check's query returned at least one row.
    return !objects_.bulk->isEmpty();
}

void ReportEngine::fetchResult(const std::function<void(const std::vector<FieldDesc>&)>& begin,
                               const std::function<void(DataRow&)>& row)
{
    // The bulk query is closed before the result streams on its connection.
    objects_.bulk->close();
    resultLines_ = ReportSql::result(values_);

    phase(ReportPhase::ResultFetch);
    progress(9);
    TSQLConnection* connection = objects_.bulk->sqlConnection();
    if (!connection)
        throw EDatabaseError("Missing SQLConnection property");
    const std::string text = ReportSql::commandText(*resultLines_);
    if (observer_)
        observer_->statementIssued(text, {});
    // Rows go to the callbacks as they arrive; progress reaches 10 only after the last row.
    connection->queryInto(text, {}, begin, row);
    progress(10);
    message(QStringLiteral("報表模組載入中..."));
}

void ReportEngine::fillHeader(const std::string& caption, const Variant& remark,
                              const std::string& parameterFile)
{
    TClientDataSet& header = *objects_.header;
    if (!header.active()) {
        // Field definitions are added only when there are none and the dataset is created only
        // when it has no fields, so a second call reuses the first call's dataset.
        if (header.fieldDefs().count() == 0) {
            for (int i = 0; i < headerFieldCount; ++i)
                header.fieldDefs().add("Field" + std::to_string(i), FieldType::String,
                                       i == remarkField ? remarkFieldSize : headerFieldSize);
        }
        if (header.fieldCount() == 0)
            header.createDataSet();
    }
    if (!header.active())
        header.open();

    header.edit();
    header.field(0)->setValue(Variant(caption));
    header.field(1)->setValue(Variant(ReportRules::periodText(values_)));
    TClientDataSet& parameters = *objects_.parameters;
    // The parameter file is loaded on each call; the title comes from its current record.
    parameters.loadFromFile(parameterFile);
    parameters.open();
    header.field(titleField)->setValue(Variant(parameters.fieldByName("REP_TITLE")->asString()));
    header.field(remarkField)->setValue(remark);
    header.post();
}

void ReportEngine::dropTable()
{
    if (!tableMade_)
        return;
    phase(ReportPhase::CleanUp);
    // The shared table stays: dropping becomes deleting this attachment's rows.
    request(shared_ ? ReportSql::clearRows(values_) : ReportSql::dropTableIfListed(values_), false);
    // Reached only when the request succeeds; after a failure tableMade_ stays true and a later
    // call asks again.
    tableMade_ = false;
}

DataPacket ReportEngine::request(const StatementLines& lines, bool readRows)
{
    TSQLConnection* connection = objects_.bulk->sqlConnection();
    if (!connection)
        throw EDatabaseError("Missing SQLConnection property");
    const std::string text = ReportSql::commandText(lines);
    if (observer_)
        observer_->statementIssued(text, {});
    try {
        // Statements that return no rows give an empty packet.
        if (!readRows) {
            connection->execute(text, {});
            return {};
        }
        return connection->query(text, {});
    } catch (ESQLError& error) {
        // The server's error keeps its type; only its message loses the block positions.
        error.setMessage(ReportSql::withoutBlockPositions(error.message()));
        throw;
    }
}

void ReportEngine::phase(ReportPhase phase)
{
    if (observer_)
        observer_->phaseStarted(phase);
}

void ReportEngine::progress(int value)
{
    // Kept for the memo line that createTable writes.
    progress_ = value;
    if (observer_)
        observer_->progressChanged(value);
}

void ReportEngine::message(const QString& line)
{
    if (observer_)
        observer_->messageAdded(line);
}

void ReportEngine::setStatement(TSQLQuery& query, const StatementLines& lines)
{
    // The query is closed and its lines replaced whole, so nothing of the previous statement
    // remains.
    query.close();
    query.sql().clear();
    for (const std::string& line : lines)
        query.sql().add(line);
}

void ReportEngine::execute(TSQLQuery& query, const StatementLines& lines)
{
    setStatement(query, lines);
    execute(query);
}

void ReportEngine::execute(TSQLQuery& query)
{
    // The observer gets the statement and its parameters before it runs, so a failing statement
    // has been reported too.
    if (observer_)
        observer_->statementIssued(query.sql().text(), query.params());
    query.execSQL();
}

void ReportEngine::open(TSQLQuery& query, const StatementLines& lines)
{
    setStatement(query, lines);
    open(query);
}

void ReportEngine::open(TSQLQuery& query)
{
    // As in execute: reported first, then opened.
    if (observer_)
        observer_->statementIssued(query.sql().text(), query.params());
    query.open();
}
