// The main window on a real display, for the test that a long run keeps it painted while user
// input waits (ReportWindowTest): the program's own message loop, OK pressed by the test
// through the X server. The run's first return-merge update is held up by a lock that a
// second connection takes and lets go of after --hold-ms, so that the run stays inside one
// statement for that long.
//
//   report_window_client --exedir DIR --out DIR --hold-ms N --from D --to D [--min X]
//
// Writes <out>/window.txt ("window <id>", "ok <x> <y>", "leave <x> <y>": the window and the
// two buttons' centres on the screen) once the window is shown, <out>/blocked when the lock
// is taken, and <out>/log.txt: one line per event, "<steady clock ms> <what>", what being
// "start" and "end" of each run, "released" and "closed".

#include "DriverClients.h"
#include "ReportRun.h"
#include "ReportRunObserver.h"
#include "SQLConnection.h"
#include "TbsSkinButton.h"
#include "Tfrmcust_prod.h"
#include "WindowClient.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

using namespace WindowClient;

int main(int argc, char** argv)
{
    std::optional<Arguments> given = readArguments(argc, argv, {}, {"--exedir", "--out", "--hold-ms"},
                                                   "--exedir DIR --out DIR --hold-ms N --from D --to D [--min X]");
    if (!given)
        return 2;
    Arguments& args = *given;
    QApplication app(argc, argv);
    const std::string out = useFolders(args);
    MessageBox::ScopedHandler answer(answerAndLog);

    // Before the window and its connections, as in the program.
    const DriverClients::EndAllOnReturn endClients;
    Tfrmcust_prod form;
    ReportRun run(form);

    // The lock that holds the first run's first update: every row of the report table,
    // changed and not committed by a connection of its own.
    TSQLConnection holder;
    openSecondConnection(holder);
    std::thread release;
    struct HoldOnce : ReportRunObserver {
        std::function<void()> hold;
        void phaseStarted(ReportPhase phase) override
        {
            if (phase == ReportPhase::MergeReturns && hold)
                std::exchange(hold, nullptr)();
        }
    } observer;
    const int holdMs = std::stoi(args["--hold-ms"]);
    observer.hold = [&] {
        IDbxConnection& db = holder.driverConnection();
        if (!lockRows(db, run.values().TMPTABLE))
            return;
        std::ofstream(out + "/blocked") << "blocked\n";
        release = std::thread([&db, holdMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            std::string ignored;
            logEvent("released");
            db.endBulk(false, ignored);
        });
    };
    run.setObserver(&observer);
    logRunsOfOk(form, run);

    enterCriteria(form, args);
    form.show();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, [] { logEvent("closed"); });
    QTimer::singleShot(500, [&] {
        writeWindowFile(out + "/window.txt", form, {{"ok", form.bsSkinButton1}, {"leave", form.bsSkinButton2}});
    });
    QTimer::singleShot(90000, [] { QCoreApplication::exit(3); });
    const int code = app.exec();
    if (release.joinable())
        release.join();
    return code;
}
