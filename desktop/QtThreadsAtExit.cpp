#include "QtThreadsAtExit.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

constexpr auto longestWait = std::chrono::seconds(1);
constexpr auto pollInterval = std::chrono::milliseconds(1);

// QThread names a thread after its object's name or, without one, its class; the kernel shows
// 15 bytes of it (the D-Bus connection manager's class name is the first).
bool isQtThreadName(std::string_view name)
{
    static constexpr std::array<std::string_view, 3> qtThreads{"QDBusConnection", "QXcbEventQueue", "Thread (pooled)"};
    return std::ranges::find(qtThreads, name) != qtThreads.end();
}

// The kernel's view of the process's threads: a thread that has left is no longer listed.
bool anyQtThreadLeft()
{
    std::error_code error;
    for (std::filesystem::directory_iterator task("/proc/self/task", error), end; !error && task != end;
         task.increment(error)) {
        std::ifstream comm(task->path() / "comm");
        std::string name;
        // A thread that left while the list was read has no name to read.
        if (std::getline(comm, name) && isQtThreadName(name))
            return true;
    }
    return false;
}

void awaitQtThreads()
{
    const auto deadline = std::chrono::steady_clock::now() + longestWait;
    while (anyQtThreadLeft() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(pollInterval);
}

}

namespace QtThreadsAtExit {

void awaitAtExit()
{
    std::atexit(awaitQtThreads);
}

}
