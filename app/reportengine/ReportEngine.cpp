/*
 * Runs the report through a temporary table in steps that depend on one another: readCriteria
 * fills values_, buildTable makes and fills the table and sets the name every later statement
 * embeds, anythingToReport and fetchResult read it, fillHeader writes the header record, and
 * dropTable removes the table. Every statement passes through setStatement and then open or
 * execute. Those two announce the statement to the optional observer before running it. The bulk
 * query carries the cursors and the bulk statements, while lookUp and change run the per-row
 * statements.
 */
#include "ReportEngine.h"

#include "ClientDataSet.h"
#include "Clock.h"
#include "ExeDir.h"
#include "Field.h"
#include "ReportFiles.h"
#include "ReportRunObserver.h"
#include "SQLQuery.h"
#include "TextCodec.h"
#include "Variant.h"

namespace {

// The header record: Field0 to Field12 of 50 bytes, Field13 (the remark) of 200.
constexpr int headerFieldCount = 14;
constexpr int headerFieldSize = 50;
constexpr int remarkFieldSize = 200;
constexpr int titleField = 12;
constexpr int remarkField = 13;

}

ReportEngine::ReportEngine(const ReportDataObjects& objects) : objects_(objects) {}

// Clears any earlier run's values, so one engine can run again, and takes the start time that
// later names the table. The customer codes and the minimum are kept as untrimmed Big5 bytes, as
// the statements embed them.
void ReportEngine::readCriteria(const ReportCriteria& criteria)
{
    values_ = ReportValues{};
    started_ = Clock::now();
    resultLines_.emplace();
    values_.DATEFROM = ReportRules::periodDate(criteria.dateFrom);
    values_.DATETO = ReportRules::periodDate(criteria.dateTo);
    ReportRules::customerRange(criteria.custFrom, criteria.custTo, values_);
    values_.MINAMOUNT = TextCodec::toCp950(criteria.minimum);
}

// The index is made after the bulk insert and before mergeReturns, whose lookups and updates match
// on the indexed columns. createTable must come first because it sets TMPTABLE, which every
// following statement embeds.
void ReportEngine::buildTable()
{
    createTable();
    phase(ReportPhase::FillSales);
    execute(*objects_.bulk, ReportSql::fillSales(values_));
    phase(ReportPhase::CreateIndex);
    execute(*objects_.bulk, ReportSql::createIndex(values_));
    mergeReturns();
    applyMinimum();
    objects_.bulk->close();
    objects_.change->close();
}

void ReportEngine::createTable()
{
    if (observer_)
        observer_->messagesCleared();
    message(QStringLiteral("暫存資料建置中..."));

    phase(ReportPhase::CreateTable);
    TSQLQuery& query = *objects_.bulk;
    open(query, ReportSql::createMarkedTable(ReportRules::tableNamePrefix(started_)));
    // The block's one row holds the table name the server made, for example the prefix followed by
    // the transaction number 812. It is read before the query closes.
    values_.TMPTABLE = query.firstColumnText();
    query.close();
    // The message reads back the progress just stored, giving "CAST3 .....".
    progress(3);
    message(QStringLiteral("CAST") + QString::number(progress_) + QStringLiteral(" ....."));
}

// returnTotals negates quantities, so a matching row is lowered: 5 sold and 2 returned leave QTY
// 3. A return with no matching sale is inserted with its negative total, -2. The bulk query holds
// the returns cursor open throughout, which is why lookups and changes run on the other two
// queries.
void ReportEngine::mergeReturns()
{
    phase(ReportPhase::MergeReturns);
    TSQLQuery& returns = *objects_.bulk;
    TSQLQuery& lookUp = *objects_.lookUp;
    TSQLQuery& change = *objects_.change;
    open(returns, ReportSql::returnTotals(values_));
    while (!returns.eof()) {
        // Each per-row statement is built anew, so that each sees the rows earlier rows wrote.
        setStatement(lookUp, ReportSql::lookUpRow(values_));
        lookUp.paramByName("CUST_ID").setAsString(returns.fieldValue("CUST_ID").asString());
        lookUp.paramByName("PROD_ID").setAsString(returns.fieldValue("PD_ITEMID").asString());
        lookUp.paramByName("U_PRICE").setAsFloat(returns.fieldValue("U_PRICE").asDouble());
        open(lookUp);
        if (lookUp.isEmpty()) {
            setStatement(change, ReportSql::insertRow(values_));
            change.paramByName("CUST_ID").setAsString(returns.fieldValue("CUST_ID").asString());
            change.paramByName("CUST_NAME").setAsString(returns.fieldValue("CUST_NAME").asString());
            change.paramByName("PROD_ID").setAsString(returns.fieldValue("PD_ITEMID").asString());
            change.paramByName("PROD_NAME").setAsString(returns.fieldValue("PD_ITEMNAME").asString());
            change.paramByName("U_PRICE").setAsFloat(returns.fieldValue("U_PRICE").asDouble());
            change.paramByName("QTY").setAsFloat(returns.fieldValue("QTY").asDouble());
        } else {
            setStatement(change, ReportSql::updateRow(values_));
            change.paramByName("CUST_ID").setAsString(returns.fieldValue("CUST_ID").asString());
            change.paramByName("PROD_ID").setAsString(returns.fieldValue("PD_ITEMID").asString());
            change.paramByName("U_PRICE").setAsFloat(returns.fieldValue("U_PRICE").asDouble());
            change.paramByName("QTY").setAsFloat(returns.fieldValue("QTY").asDouble());
        }
        execute(change);
        returns.next();
    }
}

// A minimum that is blank by the byte rule means no filter. Otherwise the test is strictly less
// than: with 1000, a customer totalling 850 loses all rows and one totalling exactly 1000 stays.
void ReportEngine::applyMinimum()
{
    if (ReportRules::isBlank(values_.MINAMOUNT))
        return;
    phase(ReportPhase::Minimum);
    TSQLQuery& underMinimum = *objects_.bulk;
    TSQLQuery& change = *objects_.change;
    open(underMinimum, ReportSql::customersUnderMinimum(values_));
    while (!underMinimum.eof()) {
        setStatement(change, ReportSql::deleteCustomer(values_));
        change.paramByName("CUST_ID").setAsString(underMinimum.fieldValue("CUST_ID").asString());
        execute(change);
        underMinimum.next();
    }
}

bool ReportEngine::anythingToReport()
{
    phase(ReportPhase::FinalCheck);
    open(*objects_.bulk, ReportSql::finalCheck(values_));
    return !objects_.bulk->isEmpty();
}

// The bulk query is closed first because the result client dataset fetches through the provider
// over that same query. It sends its own command text, which poAllowCommandText permits. The text
// is announced with no parameters.
void ReportEngine::fetchResult()
{
    objects_.bulk->close();
    resultLines_ = ReportSql::result(values_);

    phase(ReportPhase::ResultFetch);
    progress(9);
    TClientDataSet& result = *objects_.result;
    result.close();
    result.setCommandText(ReportSql::commandText(*resultLines_));
    if (observer_)
        observer_->statementIssued(result.commandText(), {});
    result.open();
    progress(10);
    message(QStringLiteral("報表模組載入中..."));
}

// The field definitions and the in-memory table are made only while none exist, so repeated calls
// reuse them. The parameter file is searched beside the program regardless of letter case and
// loaded again on each call.
void ReportEngine::fillHeader(const std::string& caption, const Variant& remark)
{
    TClientDataSet& header = *objects_.header;
    if (!header.active()) {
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
    parameters.loadFromFile(ReportFiles::findIgnoringCase(ExeDir::path(), ReportFiles::ParameterFileOtherSpelling));
    parameters.open();
    header.field(titleField)->setValue(Variant(parameters.fieldByName("REP_TITLE")->asString()));
    header.field(remarkField)->setValue(remark);
    header.post();
}

// Drops only when the catalogue lookup yields a name, so a missing table does not make the
// clean-up fail.
void ReportEngine::dropTable()
{
    phase(ReportPhase::CleanUp);
    TSQLQuery& query = *objects_.bulk;
    open(query, ReportSql::tableExists(values_));
    if (!query.firstColumnText().empty())
        execute(query, ReportSql::dropTable(values_));
}

void ReportEngine::phase(ReportPhase phase)
{
    if (observer_)
        observer_->phaseStarted(phase);
}

// progress_ is stored even without an observer because createTable's message reads it back.
void ReportEngine::progress(int value)
{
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

// The observer gets the text and current parameters before the statement runs, so it has seen a
// statement even when that statement then fails.
void ReportEngine::execute(TSQLQuery& query)
{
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
    if (observer_)
        observer_->statementIssued(query.sql().text(), query.params());
    query.open();
}
