#pragma once
// What the main-window clients of the tests on an X server share (report_window_client,
// report_cancel_client): their "--name value" arguments, their event log, the program's
// settings taken from the test's folder, the second connection that holds the run's rows with
// a lock, and the file that tells the test where the window and its controls are.

#include "MessageBox.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>

class IDbxConnection;
class QWidget;
class ReportRun;
class TSQLConnection;
class Tfrmcust_prod;

namespace WindowClient {

using Arguments = std::map<std::string, std::string>;

// The pairs given over `defaults`; none, with `usage` on the standard error, when one of
// `required` is missing.
std::optional<Arguments> readArguments(int argc, char** argv, Arguments defaults,
                                       std::initializer_list<const char*> required, const char* usage);

// The program's directory and connection settings are the test's folder (--exedir); the log
// goes to <out>/log.txt (--out). Returns the out folder.
std::string useFolders(Arguments& arguments);

// One line "<steady clock ms> <what>" in the log; from any thread.
void logEvent(const std::string& what);

// A message box answered at once with OK, logged as "message <text>".
MessageBox::Button answerAndLog(const MessageBox::Request& request);

// A second connection to the program's database, as another desk has one.
void openSecondConnection(TSQLConnection& connection);

// Every row of `table` changed and not committed on `db`, so that a statement of the run on
// them waits for the lock until endBulk; false (logged as "hold failed <error>") when that
// failed.
bool lockRows(IDbxConnection& db, const std::string& table);

// OK runs the report, each run logged by its "start" and "end".
void logRunsOfOk(Tfrmcust_prod& form, ReportRun& run);

// The dates and the minimum from --from, --to and --min.
void enterCriteria(Tfrmcust_prod& form, Arguments& arguments);

// `text` in <path>, whole once the file is there: the test reads it as soon as it sees it.
void publishFile(const std::string& path, const std::string& text);

// <path>: "window <id>" and "<name> <x> <y>" a control, the control's centre on the screen
// (a hidden one's too, where it would be shown).
void writeWindowFile(const std::string& path, Tfrmcust_prod& form,
                     std::initializer_list<std::pair<const char*, QWidget*>> controls);

}
