#include "BatchReport.h"
#include "ServerError.h"

#include "BatchOutputs.h"
#include "BatchProgress.h"
#include "BatchStop.h"
#include "ClerkMessages.h"
#include "ClientDataSet.h"
#include "Clock.h"
#include "Exception.h"
#include "ExeDir.h"
#include "ReportDataModule.h"
#include "ReportEngine.h"
#include "ReportFiles.h"
#include "ReportRows.h"
#include "ReportRunObserver.h"
#include "ReportTableGuard.h"
#include "SQLConnection.h"
#include "TemplateReader.h"
#include "TextCodec.h"
#include "Variant.h"

#include <QFile>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

// A failure of the run: its Traditional Chinese first line (what did not work), the clerk's
// advice for the common failures (network, login, disk ...), then the message of the error.
struct Failure {
    int status;
    QString message;
};

QString messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return QString::fromStdString(ClerkMessages::withAdvice(e.message(), serverCodesOf(e)));
    } catch (const std::exception& e) {
        return QString::fromStdString(ClerkMessages::withAdvice(e.what()));
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

Failure failure(const QString& firstLine, const std::exception_ptr& error, int status = BatchStatus::Failed)
{
    return {status, firstLine + u'\n' + messageOf(error)};
}

class Run {
public:
    Run(const BatchOptions& options, bool showProgress, BatchStop& stop)
        : options_(options), progress_(showProgress), stop_(stop)
    {
        if (!options.pdf.isEmpty())
            outputs_.add(BatchOutputs::Kind::Pdf, options.pdf);
        if (!options.xlsx.isEmpty())
            outputs_.add(BatchOutputs::Kind::Xlsx, options.xlsx);
        if (!options.csv.isEmpty())
            outputs_.add(BatchOutputs::Kind::Csv, options.csv);
    }

    ~Run()
    {
        // The table goes before its connection, on every way out (the guard's own note on
        // standard error when it cannot).
        table_.reset();
        stop_.setConnection(nullptr);
    }

    int run()
    {
        try {
            prepare();
            if (!build())
                return BatchStatus::NothingToReport;
            finish();
        } catch (const Failure& failed) {
            BatchReport::tell(stop_.stopped() ? stoppedMessage() : failed.message);
            return stop_.stopped() ? stop_.status() : failed.status;
        } catch (const std::exception& error) {
            // Anything unexpected (memory exhausted reading a file, a fault of a library): the
            // table is dropped all the same, and the command ends as any failure does.
            BatchReport::tell(afterFailure(QStringLiteral("報表產生失敗。"), std::current_exception()).message);
            return BatchStatus::Failed;
        }
        return BatchStatus::Written;
    }

private:
    // Everything that can be found wrong before the database is touched.
    void prepare()
    {
        progress_.phaseStarted(ReportPhase::Prepare);
        try {
            outputs_.checkPlaces();
        } catch (const BatchUsageError&) {
            throw failure(QStringLiteral("無法寫出報表：輸出位置不正確。"), std::current_exception(), BatchStatus::WrongCommandLine);
        } catch (const Exception&) {
            throw failure(QStringLiteral("無法寫出報表：沒有寫入輸出檔的權限。"), std::current_exception());
        }
        const std::string templatePath = ExeDir::file(ReportFiles::TemplatePath);
        try {
            template_ = TemplateReader::read(QFile::decodeName(templatePath.c_str()));
        } catch (const Exception&) {
            throw failure(QStringLiteral("無法讀取報表範本。"), std::current_exception());
        }
        try {
            // The parameter file is read before anything is done in the database, as in the window.
            TClientDataSet check;
            check.loadFromFile(ReportFiles::findIgnoringCase(ExeDir::path(), ReportFiles::ParameterFile));
            check.open();
        } catch (const Exception&) {
            throw failure(QStringLiteral("無法讀取參數檔（報表抬頭）。"), std::current_exception());
        }
        try {
            // The connection the program opens for this user: section "Dulmar" of the connection
            // file, the driver named in the driver file (docs/database.md).
            connection_ = std::make_unique<TSQLConnection>();
            connection_->setConnectionName("Dulmar");
            connection_->setLoadParamsOnConnect(true);
            connection_->setLoginPrompt(false);
            connection_->open();
        } catch (const Exception&) {
            throw failure(QStringLiteral("無法連線到資料庫。"), std::current_exception());
        }
        stop_.setConnection(connection_.get());
        data_ = std::make_unique<ReportDataModule>(*connection_);
        engine_ = std::make_unique<ReportEngine>(data_->objects());
        engine_->setObserver(&progress_);
        table_ = std::make_unique<ReportTableGuard>(*engine_, *connection_, "cust_prod-report");
        try {
            engine_->readCriteria(options_.criteria);
        } catch (const Exception&) {
            throw failure(QStringLiteral("查詢條件不正確。"), std::current_exception(), BatchStatus::WrongCommandLine);
        }
    }

    // The report table and the result; false when nothing is left to report.
    bool build()
    {
        try {
            throwIfStopped();
            engine_->buildTable();
            // Lines left out for their product are told whatever the outcome.
            if (!engine_->missingProducts().isEmpty())
                BatchReport::tell(engine_->missingProducts());
            if (!engine_->anythingToReport()) {
                engine_->dropTable();
                BatchReport::tell(QStringLiteral("查無符合資料，未寫出任何檔案。\n%1")
                                      .arg(TextCodec::fromCp950(ReportRules::periodText(engine_->values()))));
                return false;
            }
            // Kept column by column as it comes, about the size of its dataset file.
            engine_->fetchResult([this](const std::vector<FieldDesc>& fields) { result_ = ReportRows(fields); },
                                 [this](DataRow& row) { result_.append(row); });
            result_.shrinkToFit();
            engine_->fillHeader(TextCodec::toCp950(BatchReport::caption),
                                options_.remark.isEmpty() ? Variant::null() : Variant(TextCodec::toCp950(options_.remark)),
                                ReportFiles::findIgnoringCase(ExeDir::path(), ReportFiles::ParameterFileOtherSpelling));
        } catch (const Exception&) {
            throw afterFailure(QStringLiteral("報表產生失敗。"), std::current_exception());
        }
        return true;
    }

    void finish()
    {
        engine_->phase(ReportPhase::Files);
        try {
            throwIfStopped();
            ReportData data{std::move(result_), data_->objects().header->packet(),
                            QStringLiteral("the report result"), QStringLiteral("the report header")};
            ReportDocument document(template_, std::move(data), Clock::now());
            outputs_.removeLeftovers();
            outputs_.write(document);
            // A stop during the writing: the new files go, the targets stay.
            throwIfStopped();
        } catch (const Exception&) {
            throw afterFailure(QStringLiteral("無法寫出報表檔案，原有的檔案未被更動。"), std::current_exception());
        }
        try {
            engine_->dropTable();
        } catch (const Exception&) {
            throw failure(QStringLiteral("無法刪除暫存資料表 %1，報表檔案未寫出。")
                              .arg(QString::fromStdString(engine_->values().TMPTABLE)),
                          std::current_exception());
        }
        try {
            outputs_.commit();
        } catch (const Exception&) {
            throw failure(QStringLiteral("無法寫出報表檔案。"), std::current_exception());
        }
        if (const std::exception_ptr workbook = outputs_.workbookFailure())
            throw failure(QStringLiteral("無法寫出 Excel 活頁簿，原有的活頁簿未被更動；其他報表檔案已寫出。"), workbook);
        engine_->phase(ReportPhase::Finished);
    }

    // A failure once the report table may exist: the table is dropped all the same, and a
    // failure of that is told too.
    Failure afterFailure(const QString& firstLine, const std::exception_ptr& error)
    {
        Failure failed = failure(firstLine, error);
        if (!table_ || !engine_->tableMade())
            return failed;
        const std::string table = engine_->values().TMPTABLE;
        const std::string dropError = table_->drop();
        if (!dropError.empty())
            failed.message += QStringLiteral("\n暫存資料表 %1 未能刪除：\n%2")
                                  .arg(QString::fromStdString(table),
                                       QString::fromStdString(ClerkMessages::withAdvice(dropError)));
        return failed;
    }

    // A stop between two statements, or where no statement runs.
    void throwIfStopped() const
    {
        if (stop_.stopped())
            throw ERunCancelled("operation was cancelled");
    }

    QString stoppedMessage() const
    {
        if (stop_.timedOut())
            return QStringLiteral("報表已中止：超過時間限制（%1 秒），未寫出任何檔案，原有的檔案未被更動。")
                .arg(options_.timeoutSeconds);
        const char* name = stop_.signal() == SIGINT ? "SIGINT" : stop_.signal() == SIGHUP ? "SIGHUP" : "SIGTERM";
        return QStringLiteral("報表已中止：收到結束訊號（%1），未寫出任何檔案，原有的檔案未被更動。").arg(QLatin1String(name));
    }

    const BatchOptions& options_;
    BatchProgress progress_;
    BatchStop& stop_;
    BatchOutputs outputs_;
    ReportTemplate template_;
    std::unique_ptr<TSQLConnection> connection_;
    std::unique_ptr<ReportDataModule> data_;
    std::unique_ptr<ReportEngine> engine_;
    ReportRows result_;
    std::unique_ptr<ReportTableGuard> table_;
};

}

namespace BatchReport {

int run(const BatchOptions& options, bool showProgress)
{
    BatchStop stop(options.timeoutSeconds);
    return Run(options, showProgress, stop).run();
}

void tell(const QString& message)
{
    const QByteArray text = (message.endsWith(u'\n') ? message : message + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    std::fflush(stderr);
}

}
