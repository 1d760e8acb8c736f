// The main window on a real display with the program's own ways out of a run: the cancel
// control, Escape, the window system's close and the termination signals (as the program
// installs them), for the tests of a run stopped in each of its phases (ReportCancelTest).
//
//   report_cancel_client --exedir DIR --out DIR --hold PHASE --from D --to D [--min X]
//                        [--answer-boxes yes|no] [--slow PHASE]
//
// PHASE ("merge", "minimum" or "none"): when the run reaches it, a second connection changes
// every row of the report table without committing, so that the run's statement of that
// phase waits for the lock (up to the lock time-out); the lock goes when the run starts its
// clean-up, as another desk's work ends. Message boxes are answered at once and logged with
// --answer-boxes yes (the default), shown as they are with no. --slow PHASE makes a phase
// that holds no statement ("files": the hand-off files written on a slow disk) last 800 ms
// from its start, the user-interface thread busy as it is then.
//
// Writes <out>/window.txt ("window <id>", "ok <x> <y>", "cancel <x> <y>": centres on the
// screen, the cancel control's while it is hidden too) once the window is shown,
// <out>/preview.txt ("export-csv <x> <y>", "print <x> <y>": the preview's buttons that open
// the save dialog and the print dialog) once the preview is shown, <out>/held
// once the lock is taken, and <out>/log.txt: "<steady clock ms> <what>" per line, what being
// "start", "end", "cancelled", "message <text>", "table <name>".

#include "DriverClients.h"
#include "Program.h"
#include "ReportRun.h"
#include "ReportRunObserver.h"
#include "SQLConnection.h"
#include "TbsSkinButton.h"
#include "TerminationSignals.h"
#include "Tfrmcust_prod.h"
#include "WindowClient.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

using namespace WindowClient;

int main(int argc, char** argv)
{
    std::optional<Arguments> given
        = readArguments(argc, argv, {{"--answer-boxes", "yes"}, {"--min", ""}, {"--slow", ""}},
                        {"--exedir", "--out", "--hold", "--from", "--to"},
                        "--exedir DIR --out DIR --hold PHASE --from D --to D [--min X]");
    if (!given)
        return 2;
    Arguments& args = *given;
    QApplication app(argc, argv);
    const std::string out = useFolders(args);
    std::optional<MessageBox::ScopedHandler> answer;
    if (args["--answer-boxes"] == "yes")
        answer.emplace(answerAndLog);
    TerminationSignals termination([] { endOnTerminationRequest(true); });

    // Before the window and its connections, as in the program.
    const DriverClients::EndAllOnReturn endClients;
    Tfrmcust_prod form;
    // The connection is open: the client library's handlers go, as in the program.
    termination.reclaim();
    ReportRun run(form);

    TSQLConnection holder;
    const std::string holdAt = args["--hold"];
    // Only when it holds something: a second attachment to a server that stops answering
    // would wait for ever in its detach as the program ends.
    if (holdAt != "none")
        openSecondConnection(holder);
    const std::string slowAt = args["--slow"];
    struct Hold : ReportRunObserver {
        std::function<void(ReportPhase)> seen;
        void phaseStarted(ReportPhase phase) override { seen(phase); }
    } observer;
    bool holding = false;
    observer.seen = [&](ReportPhase phase) {
        std::string error;
        logEvent(std::string("phase ") + reportPhaseName(phase) + " " + run.values().TMPTABLE);
        if (slowAt == reportPhaseName(phase))
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        const bool reached = (holdAt == "merge" && phase == ReportPhase::MergeReturns)
            || (holdAt == "minimum" && phase == ReportPhase::Minimum);
        if (reached && !holding) {
            if (!lockRows(holder.driverConnection(), run.values().TMPTABLE))
                return;
            holding = true;
            std::ofstream(out + "/held") << "held\n";
        }
        if (phase == ReportPhase::CleanUp && holding) {
            holding = false;
            holder.driverConnection().endBulk(false, error);
        }
    };
    run.setObserver(&observer);
    logRunsOfOk(form, run);

    enterCriteria(form, args);
    form.show();
    QTimer::singleShot(500, [&] {
        writeWindowFile(out + "/window.txt", form, {{"ok", form.bsSkinButton1}, {"cancel", run.cancelButton()}});
    });
    QTimer previewWatch;
    QObject::connect(&previewWatch, &QTimer::timeout, [&] {
        std::map<QString, std::string> names{{QStringLiteral("匯出 CSV"), "export-csv"}, {QStringLiteral("列印"), "print"}};
        std::string points;
        for (QWidget* preview : QApplication::topLevelWidgets())
          if (preview != &form && preview->isVisible())
            for (QToolButton* button : preview->findChildren<QToolButton*>())
            if (button->defaultAction() && names.count(button->defaultAction()->text()) && button->isVisible()) {
                const QPoint at = button->mapToGlobal(button->rect().center());
                points += names[button->defaultAction()->text()] + " " + std::to_string(at.x()) + " "
                    + std::to_string(at.y()) + "\n";
            }
        if (points.empty())
            return;
        publishFile(out + "/preview.txt", points);
        previewWatch.stop();
    });
    previewWatch.start(200);
    QTimer::singleShot(120000, [] { QCoreApplication::exit(3); });
    const int code = app.exec();
    logEvent("exit " + std::to_string(code));
    return code;
}
