// windowbench: the window program's report on a database that exists, with the real preview:
// the window's run (the form, its run, the preview library loaded as the program loads it)
// from OK to the preview's first page on the screen, which then closes the preview. Prints
// one line, checks nothing.
//
//   windowbench --database HOST:PATH --user USER --password PASSWORD
//               [--from 2024/01/01] [--to 2024/12/31] [--work /tmp/windowbench]
//
// Figures: the run until the fetch's end (seconds), the time from the fetch's end to the
// first page painted (writing the files, loading them in the preview, the layout, the page),
// the size of temp.cds, the process's peak resident memory at the fetch's end and in all.
// QT_QPA_PLATFORM decides the screen (offscreen by default; under Xvfb, xcb).

#include "DatasetFile.h"
#include "DbxConfig.h"
#include "ExeDir.h"
#include "MessageBox.h"
#include "ReportFiles.h"
#include "ReportRun.h"
#include "ReportRunObserver.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "Tfrmcust_prod.h"
#include "WorkDir.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// The moment the fetch ends (the files phase begins), the peak memory until then, and the
// result file's size once it is written.
class FetchEnd : public ReportRunObserver {
public:
    explicit FetchEnd(const QElapsedTimer& clock) : clock_(clock) {}
    void phaseStarted(ReportPhase phase) override
    {
        if (phase == ReportPhase::Files) {
            at = clock_.nsecsElapsed() / 1e9;
            peak = peakMegabytes();
        }
        if (phase == ReportPhase::Preview) {
            const std::string result = WorkDir::ensure() + "/" + ReportFiles::ResultFile;
            resultMb = fs::exists(result) ? fs::file_size(result) / 1e6 : 0;
        }
    }
    double at = -1;
    double peak = 0;
    double resultMb = 0;

private:
    const QElapsedTimer& clock_;
};

// Watches for the first paint of the preview's page (the scroll area's widget in the preview
// window); once it is done, the preview is closed as a clerk would close it.
class FirstPage : public QObject {
public:
    explicit FirstPage(const QElapsedTimer& clock) : clock_(clock) {}
    double at = -1;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (at >= 0 || event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        auto* viewport = widget->parentWidget();
        auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (!area || area->widget() != widget || widget->window()->objectName() != QStringLiteral("RptPreviewWindow"))
            return false;
        QDialog* preview = qobject_cast<QDialog*>(widget->window());
        // Right after the paint event has been handled.
        QTimer::singleShot(0, this, [this, preview] {
            at = clock_.nsecsElapsed() / 1e9;
            if (preview)
                preview->reject();
        });
        return false;
    }

private:
    const QElapsedTimer& clock_;
};

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"database", "The database as the program reaches it (HOST:PATH).", "name"},
                       {"user", "User name.", "name"},
                       {"password", "Password.", "text"},
                       {"from", "First day.", "date", "2024/01/01"},
                       {"to", "Last day.", "date", "2024/12/31"},
                       {"work", "Directory for the program's files.", "dir", "/tmp/windowbench"}});
    parser.process(app);
    if (!parser.isSet("database"))
        parser.showHelp(2);

    const std::string exeDir = parser.value("work").toStdString() + "/exedir";
    fs::create_directories(exeDir + "/rtm");
    // The preview library finds the hand-off files beside the program that loaded it, as the
    // program's own copy does: the benchmark runs from the directory it prepares.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    if (fs::weakly_canonical(self.parent_path()) != fs::weakly_canonical(exeDir)) {
        const std::string copy = exeDir + "/windowbench";
        fs::copy_file(self, copy, fs::copy_options::overwrite_existing);
        execv(copy.c_str(), argv);
        std::perror(copy.c_str());
        return 1;
    }
    ExeDir::setOverride(exeDir);
    DbxConfig::setSettingsFileOverride(exeDir + "/no-user-settings.ini");
    writeFile(exeDir + "/dbxdrivers.ini", "[Interbase]\nGetDriverFunc=getSQLDriverINTERBASE\nLibraryName="
                                              + std::string(CUSTPROD_EXEDIR) + "/libdbxfb.so\nVendorLib=libfbclient.so.2\n");
    writeFile(exeDir + "/dbxconnections.ini",
              "[Dulmar]\nDriverName=Interbase\nDatabase=" + parser.value("database").toStdString()
                  + "\nRoleName=RoleName\nUser_Name=" + parser.value("user").toStdString()
                  + "\nPassword=" + parser.value("password").toStdString()
                  + "\nServerCharSet=\nSQLDialect=3\nBlobSize=-1\nCommitRetain=False\nWaitOnLocks=True\n"
                    "Interbase TransIsolation=ReadCommited\nTrim Char=False\n");
    DataPacket parameters;
    parameters.fields = {{"REP_TITLE", FieldType::String, 50, false}};
    parameters.rows = {{Variant("Benchmark")}};
    DatasetFile::save(exeDir + "/Tarnvik.dat", parameters);
    for (const char* file : {"libRptPreview.so", ReportFiles::TemplatePath})
        fs::copy_file(std::string(CUSTPROD_EXEDIR) + "/" + file, exeDir + "/" + file, fs::copy_options::overwrite_existing);
    MessageBox::setHandler([](const MessageBox::Request& r) {
        std::fprintf(stderr, "message: %s\n", r.text.toUtf8().constData());
        return QMessageBox::Ok;
    });

    QElapsedTimer clock;
    FetchEnd fetchEnd(clock);
    FirstPage firstPage(clock);
    app.installEventFilter(&firstPage);
    double total = 0;
    {
        Tfrmcust_prod form;
        form.bsSkinDateEdit1->setText(parser.value("from"));
        form.bsSkinDateEdit2->setText(parser.value("to"));
        form.bsSkinEdit1->setText(QString());
        form.show();
        ReportRun run(form);
        run.setObserver(&fetchEnd);
        clock.start();
        run.run();
        total = clock.nsecsElapsed() / 1e9;
    }
    if (fetchEnd.at < 0 || firstPage.at < 0) {
        std::fprintf(stderr, "the run ended without %s\n", fetchEnd.at < 0 ? "a result" : "a painted preview");
        return 1;
    }
    std::printf("%10s %12s %10s %12s %12s %8s  load\n", "fetch s", "first page s", "total s", "temp.cds MB",
                "peak@fetch MB", "peak MB");
    std::printf("%10.2f %12.2f %10.2f %12.1f %12.0f %8.0f  %.2f\n", fetchEnd.at, firstPage.at - fetchEnd.at, total,
                fetchEnd.resultMb, fetchEnd.peak, peakMegabytes(), [] {
                    double load[1] = {0};
                    return getloadavg(load, 1) == 1 ? load[0] : 0.0;
                }());
    return 0;
}
