#pragma once
// What the clerk and the system say while a report run holds the user-interface thread.
//
// A run waits for its statements with the windows kept painted (StatementWorker); meanwhile
// the user's input comes here first:
//  - Escape, or a click on the run's cancel control, cancels the run: the statement in
//    progress is cancelled at the server and the run stops where it is (ReportRun cleans up
//    and keeps the window).
//  - The window system's request to close a window (the close box, Alt+F4, a logout), and a
//    termination signal (TERM, INT, HUP), end the program: the run is cancelled the same way,
//    every event loop is told to end (those of a message box, the preview, a dialog too, and
//    any opened after), and the run, once its table is dropped, returns to a main loop that
//    ends. Should the program still be there 5 s later (a server that does not answer the
//    clean-up), it ends there and then, with the status it would have ended with.
//  - Any other input (a click on OK, typing) waits: it is handed to its window once the run is
//    over and the program is back at its top, in the order it came, as if it came then.
// Inside the run's own modal windows (the preview, a message box) input is theirs; only the
// close of a window behind them (blocked, which Qt would drop) is taken here: on the X
// platform it comes as a client message (WM_DELETE_WINDOW), which a native event filter sees.

#include "StatementWorker.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QWindow;

class RunInput : public QObject, public QAbstractNativeEventFilter, private StatementWorker::WaitWatcher {
public:
    // The one of the process, made on first use as a child of the application object (null
    // without one).
    static RunInput* instance();

    // A run from its start to its end, on the user-interface thread. `cancel` stops it (it
    // may be called from any thread); `cancelControl` is the control whose clicks cancel it.
    class Scope {
    public:
        Scope(std::function<void()> cancel, QWidget* cancelControl);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    bool runInProgress() const { return running_; }
    // Whether the run in progress (or the last) was asked to stop, and whether to end the program.
    bool cancelRequested() const { return cancelled_; }
    bool endRequested() const { return ending_; }

    // The clerk's cancel (Escape, the control): stops the run in progress, if any.
    void requestCancel();
    // A close or a signal during a run: the run is cancelled and the program ends.
    void requestEnd();
    // For a step of a run that holds the user-interface thread without a statement (the
    // hand-off files): the input that came meanwhile is taken as during a statement's wait,
    // so that a cancel, a close or a signal then is acted on right after the step.
    void takeInputOfTheStepJustDone();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    RunInput();
    ~RunInput() override;

    void waitBegins() override { ++waits_; }
    void waitEnds() override { --waits_; }

    void begin(std::function<void()> cancel, QWidget* cancelControl);
    void end();
    bool goesToCancelControl(QWindow* window, const QEvent* event) const;
    void handHeldInputOver();
    static void handOver(QWindow* window, QEvent& event);

    bool running_ = false;
    bool cancelled_ = false;
    bool ending_ = false;
    bool pressThrough_ = false;
    int waits_ = 0;
    std::function<void()> cancel_;
    QPointer<QWidget> cancelControl_;
    struct HeldEvent {
        QPointer<QWindow> window;
        std::unique_ptr<QEvent> event;
    };
    std::vector<HeldEvent> held_;
    // The X atoms of the close request, looked up once.
    unsigned protocols_ = 0;
    unsigned deleteWindow_ = 0;
};
