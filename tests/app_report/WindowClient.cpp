/*
 * Helpers that the main-window test clients call in turn. readArguments builds the argument map,
 * and useFolders sets the log path that logEvent appends to, so useFolders must run before the
 * first event is logged. The other helpers fill in the form's criteria, log each run started by
 * OK, lock the table's rows on a second connection, and publish the screen positions of controls.
 * logPath and logMutex are the only shared state.
 */
#include "WindowClient.h"

#include "DbxConfig.h"
#include "ExeDir.h"
#include "ReportRun.h"
#include "SQLConnection.h"
#include "TbsSkinButton.h"
#include "TbsSkinDateEdit.h"
#include "TbsSkinEdit.h"
#include "Tfrmcust_prod.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace WindowClient {

namespace {

std::mutex logMutex;
std::string logPath;

}

std::optional<Arguments> readArguments(int argc, char** argv, Arguments defaults,
                                       std::initializer_list<const char*> required, const char* usage)
{
    // Arguments are read as name/value pairs from argv[1] on. A trailing name with no value is
    // dropped, and a repeated name keeps its last value, overriding any default.
    for (int i = 1; i + 1 < argc; i += 2)
        defaults[argv[i]] = argv[i + 1];
    for (const char* name : required)
        if (!defaults.count(name)) {
            std::fprintf(stderr, "usage: %s %s\n", argv[0], usage);
            return std::nullopt;
        }
    return defaults;
}

std::string useFolders(Arguments& arguments)
{
    const std::string exeDir = arguments["--exedir"];
    const std::string out = arguments["--out"];
    // logEvent appends to this path on every call.
    logPath = out + "/log.txt";
    ExeDir::setOverride(exeDir);
    DbxConfig::setSettingsFileOverride(exeDir + "/user-settings/dbx.ini");
    return out;
}

void logEvent(const std::string& what)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    std::lock_guard lock(logMutex);
    // The lock keeps lines written from different threads whole. The temporary stream is opened
    // and closed for each line, so the line is flushed before logEvent returns.
    std::ofstream(logPath, std::ios::app) << ms << " " << what << "\n";
}

MessageBox::Button answerAndLog(const MessageBox::Request& request)
{
    logEvent("message " + request.text.toStdString());
    return QMessageBox::Ok;
}

void openSecondConnection(TSQLConnection& connection)
{
    connection.setConnectionName("Dulmar");
    connection.setLoadParamsOnConnect(true);
    connection.setLoginPrompt(false);
    connection.open();
}

bool lockRows(IDbxConnection& db, const std::string& table)
{
    std::string error;
    // The update changes no values but takes every row's lock inside the bulk transaction. execute
    // is skipped when beginBulk fails, and the error from either call is logged.
    if (!db.beginBulk(error) || !db.execute("UPDATE " + table + " SET QTY = QTY", {}, nullptr, error)) {
        logEvent("hold failed " + error);
        return false;
    }
    return true;
}

void logRunsOfOk(Tfrmcust_prod& form, ReportRun& run)
{
    form.bsSkinButton1->OnClick = [&run](QObject*) {
        logEvent("start");
        // The destructor of End logs "end" even when run.run() throws, so every "start" gets its
        // matching "end".
        struct End {
            ~End() { logEvent("end"); }
        } end;
        run.run();
    };
}

void enterCriteria(Tfrmcust_prod& form, Arguments& arguments)
{
    form.bsSkinDateEdit1->setText(QString::fromStdString(arguments["--from"]));
    form.bsSkinDateEdit2->setText(QString::fromStdString(arguments["--to"]));
    form.bsSkinEdit1->setText(QString::fromStdString(arguments["--min"]));
}

void publishFile(const std::string& path, const std::string& text)
{
    // Written under a ".part" name and then renamed, so a reader that sees the file at path sees
    // it whole; rename replaces any file already there.
    std::ofstream(path + ".part") << text;
    std::filesystem::rename(path + ".part", path);
}

void writeWindowFile(const std::string& path, Tfrmcust_prod& form,
                     std::initializer_list<std::pair<const char*, QWidget*>> controls)
{
    std::string text = "window " + std::to_string(form.winId()) + "\n";
    for (const auto& [name, control] : controls) {
        // Through the form: a hidden control has no place of its own on the screen.
        const QPoint centre = form.mapToGlobal(control->mapTo(&form, control->rect().center()));
        text += std::string(name) + " " + std::to_string(centre.x()) + " " + std::to_string(centre.y()) + "\n";
    }
    publishFile(path, text);
}

}
