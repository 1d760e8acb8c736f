#include "BatchReport.h"
#include "ServerError.h"

#include "BatchOutputs.h"
#include "BatchProgress.h"
#include "ClerkMessages.h"
#include "ClientDataSet.h"
#include "Clock.h"
#include "Exception.h"
#include "ExeDir.h"
#include "ReportDataModule.h"
#include "ReportEngine.h"
#include "ReportFiles.h"
#include "ReportRunObserver.h"
#include "SQLConnection.h"
#include "TemplateReader.h"
#include "TextCodec.h"
#include "Variant.h"

#include <QFile>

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
    Run(const BatchOptions& options, bool showProgress) : options_(options), progress_(showProgress)
    {
        if (!options.pdf.isEmpty())
            outputs_.add(BatchOutputs::Kind::Pdf, options.pdf);
        if (!options.xlsx.isEmpty())
            outputs_.add(BatchOutputs::Kind::Xlsx, options.xlsx);
        if (!options.csv.isEmpty())
            outputs_.add(BatchOutputs::Kind::Csv, options.csv);
    }

    int run()
    {
        try {
            prepare();
            if (!build())
                return BatchStatus::NothingToReport;
            finish();
        } catch (const Failure& failed) {
            BatchReport::tell(failed.message);
            return failed.status;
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
        data_ = std::make_unique<ReportDataModule>(*connection_);
        engine_ = std::make_unique<ReportEngine>(data_->objects());
        engine_->setObserver(&progress_);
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
            engine_->fetchResult();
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
            ReportData data{data_->objects().result->packet(), data_->objects().header->packet(),
                            QStringLiteral("the report result"), QStringLiteral("the report header")};
            ReportDocument document(template_, std::move(data), Clock::now());
            outputs_.write(document);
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
        engine_->phase(ReportPhase::Finished);
    }

    // A failure once the report table may exist: the table is dropped all the same, and a
    // failure of that is told too.
    Failure afterFailure(const QString& firstLine, const std::exception_ptr& error)
    {
        Failure failed = failure(firstLine, error);
        try {
            engine_->dropTable();
        } catch (const std::exception&) {
            failed.message += QStringLiteral("\n暫存資料表 %1 未能刪除：\n%2")
                                  .arg(QString::fromStdString(engine_->values().TMPTABLE), messageOf(std::current_exception()));
        }
        return failed;
    }

    const BatchOptions& options_;
    BatchProgress progress_;
    BatchOutputs outputs_;
    ReportTemplate template_;
    std::unique_ptr<TSQLConnection> connection_;
    std::unique_ptr<ReportDataModule> data_;
    std::unique_ptr<ReportEngine> engine_;
};

}

namespace BatchReport {

int run(const BatchOptions& options, bool showProgress)
{
    return Run(options, showProgress).run();
}

void tell(const QString& message)
{
    const QByteArray text = (message.endsWith(u'\n') ? message : message + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    std::fflush(stderr);
}

}
