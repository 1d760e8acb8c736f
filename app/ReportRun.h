#pragma once
// The report run behind the OK button: the window's front end to the report engine. It reads
// the criteria from the window's edits, shows the engine's progress in the gauge and the
// message memo, writes the hand-off files, shows the preview and cleans up. One object per
// main window, so that what a run keeps between runs lives here.
//
// The run holds the user-interface thread from start to end: its statements go to the
// database on a worker thread while that thread keeps the windows painted, user input waiting
// for the run's end (docs/report-run.md). An error stops it where it happens and reaches the
// caller (the button's handler, which reports it). The criteria are checked before anything
// is done. A run that does not end in the preview (nothing found, an error) drops its report
// table and shows the remark box again; the files stay as the run left them. Once the preview
// plug-in is loaded, it is unloaded and the table dropped before any error of the preview
// goes on.

#include "DatasetFile.h"
#include "ReportEngine.h"
#include "ReportRunObserver.h"

class ReportTableGuard;
class TbsSkinButton;
class Tfrmcust_prod;

class ReportRun {
public:
    explicit ReportRun(Tfrmcust_prod& form);
    ~ReportRun();

    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // One run, from the criteria to the closed window. Errors stop the run where they
    // happen and reach the caller. A cancelled run (cancel(), Escape, the cancel control, a
    // close or a signal: RunInput) drops its table, deletes the hand-off files it wrote, gives
    // the window back as it was before OK and says so in one line; it is no error.
    void run();
    // Stops the run in progress from the user-interface thread: the statement at the server
    // is cancelled and the run stops at once.
    void cancel();

    // For measuring (benchmarks); null for none. Not owned.
    void setObserver(ReportRunObserver* observer) { progress_.forwardTo(observer); }

    // The run's cancel control, shown while a run is in progress.
    TbsSkinButton* cancelButton() const { return cancelButton_; }

    // The values of the last run (the table name among them), for tests and diagnostics.
    const ReportValues& values() const { return engine_.values(); }

private:
    // The engine's progress shown in the window (gauge, message memo), and passed on to the
    // observer of whoever measures the run.
    class WindowProgress : public ReportRunObserver {
    public:
        explicit WindowProgress(Tfrmcust_prod& form) : form_(form) {}
        void forwardTo(ReportRunObserver* observer) { next_ = observer; }
        void phaseStarted(ReportPhase phase) override;
        void statementIssued(const std::string& text, const std::vector<SqlParam>& params) override;
        void progressChanged(int value) override;
        void messagesCleared() override;
        void messageAdded(const QString& line) override;

    private:
        Tfrmcust_prod& form_;
        ReportRunObserver* next_ = nullptr;
    };

    void prepareWindow();
    void deletePreviousHandoffFiles();
    void checkParameterFile();
    ReportCriteria criteria() const;
    void runSteps(ReportTableGuard& table);
    struct GaugeState {
        int min, max, value;
    };
    void afterCancel(ReportTableGuard& table, const GaugeState& gaugeBefore);
    void dropTableAfterRun(ReportTableGuard& table) noexcept;
    void showRemarkBox();
    void fillHeader();
    // The result's file, written as the result was fetched, is completed with the others.
    void writeHandoffFiles(DatasetFile::StreamWriter& result);
    void showPreview();
    void cleanUp(void* library);

    Tfrmcust_prod& form_;
    WindowProgress progress_;
    ReportEngine engine_;
    TbsSkinButton* cancelButton_ = nullptr; // a child of the lower panel
    bool handoffFilesTouched_ = false;      // the run got as far as its first step
};
