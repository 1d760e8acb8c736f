#pragma once
// Waiting in a test for something another process or thread brings about (a file written, a
// window shown, a process ended), with the test's own event loop running meanwhile so that
// its timers, sockets and child processes are served.

#include <QTest>

#include <chrono>
#include <functional>

// True once `condition` holds, false when `limit` passed first; looks every 50 ms.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QTest::qWait(50);
    }
    return true;
}
