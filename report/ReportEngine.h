#pragma once
// The report engine: from the criteria and a connection's data objects to the report table,
// the result and the header record, with no window. Its front ends are the main window's OK
// (app/ReportRun, which adds the window, the hand-off files and the preview) and the batch
// command.
//
// A run calls, in this order: readCriteria, buildTable, anythingToReport, then (when there
// is something) fetchResult and fillHeader, and dropTable at the end. Each step's errors reach
// the caller as exceptions; the database keeps what the steps before committed.
// Progress goes to the observer: phases, statements, the gauge value and message lines.

#include "DataPacket.h"
#include "ReportCriteria.h"
#include "ReportDataObjects.h"
#include "ReportRules.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <string>

class ReportRunObserver;
class TSQLQuery;
class Variant;
enum class ReportPhase;

class ReportEngine {
public:
    explicit ReportEngine(const ReportDataObjects& objects);

    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // Null for none. Not owned.
    void setObserver(ReportRunObserver* observer) { observer_ = observer; }
    ReportRunObserver* observer() const { return observer_; }

    // The values of the run from the criteria, and the time of day the table is named after.
    // A date that is not valid fails with "'%s' is not a valid date", a minimum that is not an
    // amount with its own message (ReportRules::minimumAmount), a period whose first day is
    // after its last, a customer code or remark the database cannot hold as typed
    // (ReportRules::customerRange, checkRemark) likewise; nothing has been done then.
    void readCriteria(const ReportCriteria& criteria);

    // The report table: the shared working table (ReportSql::SharedTableName) with this
    // attachment's rows cleared, made first when it is missing and the login may; else a
    // table of this run's own, created and indexed. Then filled with the period's sales, the
    // period's returns merged, the customers under the minimum removed. The bulk query is closed
    // at the end. The merge and the minimum are one request each, which the server does as one
    // unit: when either fails, the table is as it was before that step.
    void buildTable();

    // The final check: whether any customer is left in the table.
    bool anythingToReport();

    // The result, grouped and ordered, handed over as it is fetched and kept nowhere here:
    // `begin` gets its columns, `row` each row (it may move from it). The window's run writes
    // it into its dataset file, the batch command into its report's rows, so that the desk's
    // memory follows the report's own size. What they throw ends the fetch and reaches the
    // caller. With windows kept painted they run on the statement's thread.
    void fetchResult(const std::function<void(const std::vector<FieldDesc>&)>& begin,
                     const std::function<void(DataRow&)>& row);

    // The header record: `caption`, the period, the title from the parameter file at
    // `parameterFile` (the caller knows where its installation keeps it), and `remark` (null
    // for none).
    void fillHeader(const std::string& caption, const Variant& remark, const std::string& parameterFile);

    // The report table dropped, when the database still lists it (one request); of the shared
    // table, this attachment's rows deleted. Nothing is asked of the database when this run has
    // made no table, or has dropped it already.
    void dropTable();
    // Whether this run made its table (or has rows in the shared one) and has not dropped it.
    bool tableMade() const { return tableMade_; }
    // Whether this run works in the shared table rather than a table of its own.
    bool sharedTable() const { return shared_; }

    // The line that tells of the period's sales and return lines left out because their
    // product is not in the product table (ReportRules::missingProductsLine); empty when none
    // were. Also given to the observer as a message when the returns are merged.
    const QString& missingProducts() const { return missingProducts_; }

    // The values of the last run (the table name among them).
    const ReportValues& values() const { return values_; }

    // Tells the observer that a phase begins; the front end marks its own phases with it.
    void phase(ReportPhase phase);

private:
    void createTable();
    // Whether the shared table is there (made now when missing and the login may) and this
    // login may use it; its rows of this attachment are cleared then.
    bool useSharedTable();
    void mergeReturns();
    void applyMinimum();

    // A request built by the run (ReportSql's blocks), sent as it stands: its parameters are
    // the block's own variables. Returns its rows when `readRows`. A server's error keeps its
    // message without the positions inside the block.
    DataPacket request(const StatementLines& lines, bool readRows);
    // A step done by the server as one unit, which returns a row only when it met a null where
    // the row-by-row rules read a value: the error that reading gives.
    // Its row may also count lines left out for their product (tellMissingProducts).
    void runAsOneUnit(const StatementLines& lines);
    void tellMissingProducts(int64_t lines, const std::string& codes);

    void setStatement(TSQLQuery& query, const StatementLines& lines);
    void execute(TSQLQuery& query, const StatementLines& lines);
    void execute(TSQLQuery& query);
    void open(TSQLQuery& query, const StatementLines& lines);
    void open(TSQLQuery& query);
    void progress(int value);
    void message(const QString& line);

    ReportDataObjects objects_;
    ReportValues values_;
    // When the run started: the time of day its table is named after.
    QDateTime started_;
    // The result statement's lines, made when the criteria are read.
    std::optional<StatementLines> resultLines_;
    ReportRunObserver* observer_ = nullptr;
    // The last value given to the progress (the memo's CAST line shows it).
    int progress_ = 0;
    bool tableMade_ = false;
    bool shared_ = false;
    QString missingProducts_;
};
