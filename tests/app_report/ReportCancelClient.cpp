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
#include "DbxConfig.h"
#include "ExeDir.h"
#include "MessageBox.h"
#include "Program.h"
#include "ReportRun.h"
#include "ReportRunObserver.h"
#include "SQLConnection.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "TerminationSignals.h"
#include "Tfrmcust_prod.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

std::mutex logMutex;
std::string logPath;

void logEvent(const std::string& what)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    std::lock_guard lock(logMutex);
    std::ofstream(logPath, std::ios::app) << ms << " " << what << "\n";
}

}

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args{{"--answer-boxes", "yes"}, {"--min", ""}, {"--slow", ""}};
    for (int i = 1; i + 1 < argc; i += 2)
        args[argv[i]] = argv[i + 1];
    if (!args.count("--exedir") || !args.count("--out") || !args.count("--hold") || !args.count("--from")
        || !args.count("--to")) {
        std::fprintf(stderr, "usage: %s --exedir DIR --out DIR --hold PHASE --from D --to D [--min X]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const std::string exeDir = args["--exedir"];
    const std::string out = args["--out"];
    logPath = out + "/log.txt";
    ExeDir::setOverride(exeDir);
    DbxConfig::setSettingsFileOverride(exeDir + "/user-settings/dbx.ini");
    std::optional<MessageBox::ScopedHandler> answer;
    if (args["--answer-boxes"] == "yes")
        answer.emplace([](const MessageBox::Request& request) {
            logEvent("message " + request.text.toStdString());
            return QMessageBox::Ok;
        });
    TerminationSignals termination([] { endOnTerminationRequest(true); });

    // Before the window and its connections, as in the program.
    const DriverClients::EndAllOnReturn endClients;
    Tfrmcust_prod form;
    // The connection is open: the client library's handlers go, as in the program.
    termination.reclaim();
    ReportRun run(form);

    TSQLConnection holder;
    holder.setConnectionName("Dulmar");
    holder.setLoadParamsOnConnect(true);
    holder.setLoginPrompt(false);
    const std::string holdAt = args["--hold"];
    // Only when it holds something: a second attachment to a server that stops answering
    // would wait for ever in its detach as the program ends.
    if (holdAt != "none")
        holder.open();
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
            IDbxConnection& db = holder.driverConnection();
            if (!db.beginBulk(error) || !db.execute("UPDATE " + run.values().TMPTABLE + " SET QTY = QTY", {}, nullptr, error)) {
                logEvent("hold failed " + error);
                return;
            }
            holding = true;
            std::ofstream(out + "/held") << "held\n";
        }
        if (phase == ReportPhase::CleanUp && holding) {
            holding = false;
            holder.driverConnection().endBulk(false, error);
        }
    };
    run.setObserver(&observer);
    form.bsSkinButton1->OnClick = [&run](QObject*) {
        logEvent("start");
        struct End {
            ~End() { logEvent("end"); }
        } end;
        run.run();
    };

    form.bsSkinDateEdit1->setText(QString::fromStdString(args["--from"]));
    form.bsSkinDateEdit2->setText(QString::fromStdString(args["--to"]));
    form.bsSkinEdit1->setText(QString::fromStdString(args["--min"]));
    form.show();
    QTimer::singleShot(500, [&] {
        auto centre = [&form](QWidget* widget) { return form.mapToGlobal(widget->mapTo(&form, widget->rect().center())); };
        const QPoint ok = centre(form.bsSkinButton1);
        const QPoint cancel = centre(run.cancelButton());
        std::ofstream(out + "/window.txt") << "window " << form.winId() << "\nok " << ok.x() << " " << ok.y()
                                           << "\ncancel " << cancel.x() << " " << cancel.y() << "\n";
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
        std::ofstream(out + "/preview.txt") << points;
        previewWatch.stop();
    });
    previewWatch.start(200);
    QTimer::singleShot(120000, [] { QCoreApplication::exit(3); });
    const int code = app.exec();
    logEvent("exit " + std::to_string(code));
    return code;
}
