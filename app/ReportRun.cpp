#include "ReportRun.h"

#include "Application.h"
#include "ClientDataSet.h"
#include "ErrorReport.h"
#include "Exception.h"
#include "ExeDir.h"
#include "Field.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "ReportFiles.h"
#include "ReportTableGuard.h"
#include "RunInput.h"
#include "SQLConnection.h"
#include "TDBMemo.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "TbsSkinGauge.h"
#include "TbsSkinButton.h"
#include "TbsSkinScrollBar.h" // before the memo, which holds a pointer to one
#include "TbsSkinMemo.h"
#include "TextCodec.h"
#include "Tfrmcust_prod.h"
#include "WorkDir.h"

#include <QFile>

#include <cstdio>
#include <dlfcn.h>
#include <exception>

namespace {

void deleteIfExists(const std::string& path)
{
    const QString file = QFile::decodeName(path.c_str());
    if (!QFile::exists(file))
        return;
    QFile remover(file);
    if (!remover.remove())
        throw EInOutError("Cannot delete file \"" + path + "\". " + remover.errorString().toStdString());
}

void* loadPreviewLibrary()
{
    // The executable's directory first, then the system's search.
    const std::string beside = ExeDir::file(ReportFiles::PreviewLibrary);
    if (QFile::exists(QFile::decodeName(beside.c_str())))
        return dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    return dlopen(ReportFiles::PreviewLibrary, RTLD_NOW | RTLD_LOCAL);
}

// The preview failed and so did the clean-up after it (typically because the server went
// away): one error that tells both, the preview's first, so that the user learns of each.
[[noreturn]] void rethrowBoth(const std::exception_ptr& previewError, const std::exception_ptr& cleanUpError)
{
    const ErrorReport::ErrorInfo preview = ErrorReport::describe(previewError);
    if (preview.silent)
        std::rethrow_exception(cleanUpError);
    const std::string both
        = ErrorReport::withHandlerPeriod(preview.message) + "\n" + ErrorReport::describe(cleanUpError).message;
    try {
        std::rethrow_exception(previewError);
    } catch (Exception& error) {
        error.setMessage(both);
        throw;
    } catch (...) {
        throw Exception(both);
    }
}

}

ReportRun::ReportRun(Tfrmcust_prod& form)
    : form_(form), progress_(form),
      engine_(ReportDataObjects{form.SQLQuery1, form.CDS, form.CDS_Param})
{
    engine_.setObserver(&progress_);
    // Made before the first run, so that its first wait already lets the clerk cancel.
    RunInput::instance();
    // The run's cancel control, beside the gauge in the lower panel, right of Leave; shown
    // while a run is in progress. Clicks on it reach it during the run (RunInput).
    cancelButton_ = new TbsSkinButton(form.bsSkinPanel2, nullptr);
    cancelButton_->setSkinDataName(QStringLiteral("button"));
    cancelButton_->setCaption(QStringLiteral("取消"));
    cancelButton_->SetBounds(298, 8, 60, 25);
    cancelButton_->setSkinData(form.bsSkinData1);
    // A click on it takes no focus: the focus stays where the clerk left it for the next run.
    cancelButton_->setCanFocused(false);
    cancelButton_->hide();
    cancelButton_->OnClick = [this](QObject*) {
        if (RunInput* input = RunInput::instance())
            input->requestCancel();
    };
}

ReportRun::~ReportRun() = default;

namespace {

// The cancel control is there for the length of a run only.
class CancelButtonShown {
public:
    explicit CancelButtonShown(QWidget& button) : button_(button) { button_.show(); }
    ~CancelButtonShown() { button_.hide(); }
    CancelButtonShown(const CancelButtonShown&) = delete;
    CancelButtonShown& operator=(const CancelButtonShown&) = delete;

private:
    QWidget& button_;
};

// For the length of a run, statements run off the user-interface thread while it keeps the
// windows painted and answers the window manager; user input still waits for the run's end.
class WindowsKeptPainted {
public:
    explicit WindowsKeptPainted(TSQLConnection& connection)
        : connection_(connection), before_(connection.keepWindowsPainted())
    {
        connection_.setKeepWindowsPainted(true);
    }
    ~WindowsKeptPainted() { connection_.setKeepWindowsPainted(before_); }
    WindowsKeptPainted(const WindowsKeptPainted&) = delete;
    WindowsKeptPainted& operator=(const WindowsKeptPainted&) = delete;

private:
    TSQLConnection& connection_;
    bool before_;
};

}

void ReportRun::run()
{
    // The criteria are checked before anything is done: a date or a minimum that is wrong is
    // told, and the window, the files and the database stay as they are.
    engine_.readCriteria(criteria());
    TSQLConnection& connection = *form_.SQLConnection1;
    connection.clearCancel();
    handoffFilesTouched_ = false;
    const RunInput::Scope scope([&connection] { connection.cancel(); }, cancelButton_);
    const CancelButtonShown shown(*cancelButton_);
    const GaugeState gaugeBefore{form_.bsSkinGauge1->MinValue(), form_.bsSkinGauge1->MaxValue(),
                                 form_.bsSkinGauge1->Value()};
    const WindowsKeptPainted painted(connection);
    // The table goes on every way out: nothing found, an error, a cancel, the preview's end.
    ReportTableGuard table(engine_, connection, TApplication::instance().title().toStdString());
    try {
        runSteps(table);
    } catch (const ERunCancelled&) {
        afterCancel(table, gaugeBefore);
        return;
    }
}

void ReportRun::runSteps(ReportTableGuard& table)
{
    // A connection lost to a server that stopped or a network that dropped is opened again
    // here, before anything else, and only here: a statement that fails in the middle of a run
    // is never tried again. When the server is still away, its message ends the run at once.
    form_.SQLConnection1->reopenIfLost();
    engine_.phase(ReportPhase::Prepare);
    prepareWindow();
    // A run that does not end in the preview drops its table and gives the remark back.
    try {
        handoffFilesTouched_ = true;
        deletePreviousHandoffFiles();
        checkParameterFile();
        engine_.buildTable();
        if (!engine_.anythingToReport()) {
            dropTableAfterRun(table);
            showRemarkBox();
            MessageBox::show(TApplication::instance().title(), QStringLiteral("查無符合資料,請重新查詢..."));
            engine_.phase(ReportPhase::Finished);
            return;
        }
        // The result goes straight into its file as it comes: the desk never holds it whole.
        // Until the hand-off it is a hidden file beside "temp.cds", gone if the run fails.
        DatasetFile::StreamWriter result(WorkDir::ensure() + "/" + ReportFiles::ResultFile);
        engine_.fetchResult([&result](const std::vector<FieldDesc>& fields) { result.begin(fields); },
                            [&result](DataRow& row) { result.add(row); });
        engine_.phase(ReportPhase::Files);
        fillHeader();
        writeHandoffFiles(result);
        // A stop asked for while the files were written (no statement to stop then) waits in
        // the window system's queue: taken now, it is acted on before the preview opens.
        if (RunInput* input = RunInput::instance())
            input->takeInputOfTheStepJustDone();
        if (form_.SQLConnection1->cancelRequested())
            throw ERunCancelled("operation was cancelled");
        form_.bsSkinGauge1->setValue(5);
        showPreview();
    } catch (const ERunCancelled&) {
        throw;
    } catch (...) {
        dropTableAfterRun(table);
        showRemarkBox();
        throw;
    }
    engine_.phase(ReportPhase::Finished);
    form_.close();
}

void ReportRun::afterCancel(ReportTableGuard& table, const GaugeState& gaugeBefore)
{
    // Nothing of the run stays: its table, and the hand-off files it may have written (the
    // previous ones were deleted as its first step; a run stopped before it, while its
    // connection was checked, leaves them as they were). The window is as it was before OK.
    dropTableAfterRun(table);
    if (handoffFilesTouched_) {
        try {
            deletePreviousHandoffFiles();
        } catch (const Exception&) {
            // The next run deletes them before anything else, and stops when it cannot.
        }
    }
    showRemarkBox();
    form_.bsSkinGauge1->setMinValue(gaugeBefore.min);
    form_.bsSkinGauge1->setMaxValue(gaugeBefore.max);
    form_.bsSkinGauge1->setValue(gaugeBefore.value);
    engine_.phase(ReportPhase::Finished);
    // A close or a signal ends the program once the table is gone; the clerk's own cancel
    // keeps the window.
    const RunInput* input = RunInput::instance();
    if (input && input->endRequested())
        return;
    MessageBox::show(TApplication::instance().title(), QStringLiteral("已取消報表。"));
}

void ReportRun::cancel()
{
    form_.SQLConnection1->cancel();
}

void ReportRun::dropTableAfterRun(ReportTableGuard& table) noexcept
{
    // The report table is the run's own scratch space: nothing needs it after a run that
    // found nothing or failed. When the drop fails too (the server went away), the clerk is
    // told of what stopped the run; the table is left for the administrator's sweep.
    if (!engine_.tableMade())
        return;
    const std::string name = engine_.values().TMPTABLE;
    const std::string error = table.drop();
    if (error.empty())
        return;
    std::fprintf(stderr, "%s: the report table %s is left in the database: %s\n",
                 TApplication::instance().title().toLocal8Bit().constData(), name.c_str(), error.c_str());
    std::fflush(stderr);
}

void ReportRun::showRemarkBox()
{
    // The remark the box holds is what the next report carries; the clerk sees it and may
    // change it. A remark already taken by the header is gone: the box is then empty.
    if (!form_.ClientDataSet2->active())
        form_.ClientDataSet2->open();
    form_.DBMemo1->show();
}

void ReportRun::prepareWindow()
{
    // Hiding the data-bound memo uncovers the message memo, until a run ends without the
    // preview.
    form_.DBMemo1->hide();
    form_.bsSkinMemo1->ClearLines();
    form_.bsSkinGauge1->setMinValue(0);
    form_.bsSkinGauge1->setMaxValue(10);
    form_.bsSkinGauge1->setValue(0);
}

void ReportRun::deletePreviousHandoffFiles()
{
    // The hand-off files live in the work directory (the executable's directory when it is
    // writable); one that cannot be made stops the run before anything else is done.
    const std::string dir = WorkDir::ensure() + "/";
    deleteIfExists(dir + ReportFiles::ResultFile);
    deleteIfExists(dir + ReportFiles::HeaderFile);
    // A program killed while it fetched left its result's hidden file behind.
    DatasetFile::StreamWriter::removeAbandoned(dir + ReportFiles::ResultFile);
}

void ReportRun::checkParameterFile()
{
    // A missing or unreadable parameter file stops the run here, before anything is done in
    // the database. The dataset belongs to the window, like every component of it.
    auto* scratch = new TClientDataSet(&form_);
    scratch->loadFromFile(ReportFiles::findIgnoringCase(ExeDir::path(), ReportFiles::ParameterFile));
    scratch->open();
}

ReportCriteria ReportRun::criteria() const
{
    // The remark as the memo shows it: the field behind it holds its Big5 form, which may have
    // lost characters or been cut; a remark that does not fit is refused, never changed.
    return ReportCriteria{form_.bsSkinDateEdit1->Text(), form_.bsSkinDateEdit2->Text(), form_.CUST1->Text(),
                          form_.CUST2->Text(),                 form_.bsSkinEdit1->Text(),
                          form_.DBMemo1->toPlainText()};
}

void ReportRun::fillHeader()
{
    TClientDataSet& remark = *form_.ClientDataSet2;
    if (!remark.active())
        remark.open();
    // Text still pending in the remark memo belongs to the remark.
    if (isEditingState(remark.state()))
        remark.dataEvent(TDataEvent::UpdateRecord);
    engine_.fillHeader(TextCodec::toCp950(form_.windowTitle()), remark.field(0)->value(),
                       ReportFiles::findIgnoringCase(ExeDir::path(), ReportFiles::ParameterFileOtherSpelling));
    // Closing discards the remark's unposted record: the next run starts without one.
    remark.close();
}

void ReportRun::writeHandoffFiles(DatasetFile::StreamWriter& result)
{
    const std::string dir = WorkDir::ensure() + "/";
    TIniFile ini(dir + ReportFiles::HandoffIni);
    ini.writeString(ReportFiles::HandoffSection, "path",
                    ReportFiles::iniPathValue(ExeDir::file(ReportFiles::TemplatePath)));
    ini.writeString(ReportFiles::HandoffSection, "tempfile", ReportFiles::iniPathValue(dir + ReportFiles::ResultFile));
    ini.writeString(ReportFiles::HandoffSection, "tempfile2", ReportFiles::iniPathValue(dir + ReportFiles::HeaderFile));
    result.finish();
    form_.CDS->saveToFile(dir + ReportFiles::HeaderFile);
}

void ReportRun::showPreview()
{
    engine_.phase(ReportPhase::Preview);
    void* library = loadPreviewLibrary();
    // From here on the clean-up runs whatever happens; an error of the preview is passed on
    // after it. When the clean-up fails too, the error tells both.
    std::exception_ptr previewError;
    try {
        if (!library)
            throw EDLLLoadError("Unable to Load DLL");
        using ShowFormFunc = void (*)();
        if (auto showForm = reinterpret_cast<ShowFormFunc>(dlsym(library, "ShowForm")))
            showForm();
    } catch (...) {
        previewError = std::current_exception();
    }
    try {
        cleanUp(library);
    } catch (...) {
        if (previewError)
            rethrowBoth(previewError, std::current_exception());
        throw;
    }
    if (previewError)
        std::rethrow_exception(previewError);
}

void ReportRun::cleanUp(void* library)
{
    if (library)
        dlclose(library);
    // After a cancel or a signal the drop is asked again (the server's cancel may be pending).
    if (form_.SQLConnection1->cancelRequested()) {
        form_.SQLConnection1->clearCancel();
        const std::string error = ReportTableGuard(engine_, *form_.SQLConnection1, {}).drop();
        if (!error.empty())
            throw EDatabaseError(error);
        return;
    }
    engine_.dropTable();
}

void ReportRun::WindowProgress::phaseStarted(ReportPhase phase)
{
    if (next_)
        next_->phaseStarted(phase);
}

void ReportRun::WindowProgress::statementIssued(const std::string& text, const std::vector<SqlParam>& params)
{
    if (next_)
        next_->statementIssued(text, params);
}

void ReportRun::WindowProgress::progressChanged(int value)
{
    form_.bsSkinGauge1->setValue(value);
    if (next_)
        next_->progressChanged(value);
}

void ReportRun::WindowProgress::messagesCleared()
{
    form_.bsSkinMemo1->setText(QString());
    if (next_)
        next_->messagesCleared();
}

void ReportRun::WindowProgress::messageAdded(const QString& line)
{
    form_.bsSkinMemo1->AddLine(line);
    if (next_)
        next_->messageAdded(line);
}
