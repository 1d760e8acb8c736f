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
#include "SQLConnection.h"
#include "TDBMemo.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "TbsSkinGauge.h"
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
      engine_(ReportDataObjects{form.SQLQuery1, form.ClientDataSet1, form.CDS, form.CDS_Param})
{
    engine_.setObserver(&progress_);
}

ReportRun::~ReportRun() = default;

namespace {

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
    const WindowsKeptPainted painted(*form_.SQLConnection1);
    // A connection lost to a server that stopped or a network that dropped is opened again
    // here, before anything else, and only here: a statement that fails in the middle of a run
    // is never tried again. When the server is still away, its message ends the run at once.
    form_.SQLConnection1->reopenIfLost();
    engine_.phase(ReportPhase::Prepare);
    prepareWindow();
    // A run that does not end in the preview drops its table and gives the remark back.
    try {
        deletePreviousHandoffFiles();
        checkParameterFile();
        engine_.buildTable();
        if (!engine_.anythingToReport()) {
            dropTableAfterRun();
            showRemarkBox();
            MessageBox::show(TApplication::instance().title(), QStringLiteral("查無符合資料,請重新查詢..."));
            engine_.phase(ReportPhase::Finished);
            return;
        }
        engine_.fetchResult();
        engine_.phase(ReportPhase::Files);
        fillHeader();
        writeHandoffFiles();
        form_.bsSkinGauge1->setValue(5);
        showPreview();
    } catch (...) {
        dropTableAfterRun();
        showRemarkBox();
        throw;
    }
    engine_.phase(ReportPhase::Finished);
    form_.close();
}

void ReportRun::dropTableAfterRun() noexcept
{
    // The report table is the run's own scratch space: nothing needs it after a run that
    // found nothing or failed. When the drop fails too (the server went away), the clerk is
    // told of what stopped the run; the table is left for the administrator's sweep.
    if (!engine_.tableMade())
        return;
    const std::string table = engine_.values().TMPTABLE;
    try {
        if (form_.SQLConnection1->lost())
            throw EDatabaseError("the connection is lost");
        engine_.dropTable();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: the report table %s is left in the database: %s\n",
                     TApplication::instance().title().toLocal8Bit().constData(), table.c_str(), error.what());
        std::fflush(stderr);
    } catch (...) {
        std::fprintf(stderr, "%s: the report table %s is left in the database\n",
                     TApplication::instance().title().toLocal8Bit().constData(), table.c_str());
        std::fflush(stderr);
    }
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

void ReportRun::writeHandoffFiles()
{
    const std::string dir = WorkDir::ensure() + "/";
    TIniFile ini(dir + ReportFiles::HandoffIni);
    ini.writeString(ReportFiles::HandoffSection, "path",
                    ReportFiles::iniPathValue(ExeDir::file(ReportFiles::TemplatePath)));
    ini.writeString(ReportFiles::HandoffSection, "tempfile", ReportFiles::iniPathValue(dir + ReportFiles::ResultFile));
    ini.writeString(ReportFiles::HandoffSection, "tempfile2", ReportFiles::iniPathValue(dir + ReportFiles::HeaderFile));
    form_.ClientDataSet1->saveToFile(dir + ReportFiles::ResultFile);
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
