#pragma once
// The database client libraries the driver plug-ins load, ended before the process exits.
//
// A client library stops its own threads from its exit-time handlers without waiting for
// them, so a program that exits right after its last connection still has them ending while
// the process goes down. Nothing is lost, but a tool that stops every thread at exit to look
// at memory (LeakSanitizer in the sanitizer build) can catch a thread half gone and crash.
// A program that is about to exit calls endAll() after its last connection: each client
// library then ends its attachments and threads, and waits for them.

#include <string>

// The name of the function a driver plug-in may export for this: it ends the client library
// `vendorLib` when that library is loaded, and does nothing otherwise.
extern "C" {
typedef void (*DbxEndClientFunc)(const char* vendorLib);
}
inline constexpr const char* DbxEndClientFuncName = "endSQLDriverClient";

namespace DriverClients {

// Called when a connection has loaded the plug-in at `pluginPath` with the client library
// `vendorLib` (the paths as given to dlopen).
void loaded(const std::string& pluginPath, const std::string& vendorLib);

// Ends every client library loaded so far. No connection may be used after it.
void endAll();

// Calls endAll() when it goes: a program's main makes one before its first connection, so
// that every way out of main ends the client libraries after the last connection has gone.
struct EndAllOnReturn {
    EndAllOnReturn() = default;
    ~EndAllOnReturn() { endAll(); }
    EndAllOnReturn(const EndAllOnReturn&) = delete;
    EndAllOnReturn& operator=(const EndAllOnReturn&) = delete;
};

}
