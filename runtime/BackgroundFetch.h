#pragma once
// A fetch that goes on behind the user interface: the statement runs on a thread of its own
// and its rows pile up here, to be taken by the user-interface thread whenever it likes. That
// thread is told (through its event loop) when rows are waiting and when the fetch has ended.
//
// The client library is never used by two threads at once: a statement that the program runs
// on any other thread first stops every fetch still running (stopAll, called by the
// connection before each call), so the fetch gives way and its statement and transaction are
// ended by the driver. Stopping waits for at most the round trip in progress.

#include "DataPacket.h"
#include "ProviderSource.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BackgroundFetch {
public:
    // Starts `stream` on its own thread. `arrived` runs on the calling thread's event loop when
    // rows are waiting or the fetch has ended: once per batch, at most every
    // kHandOverInterval.
    BackgroundFetch(RowStreamer stream, std::function<void()> arrived);
    // Stops the fetch and waits for its thread.
    ~BackgroundFetch();
    BackgroundFetch(const BackgroundFetch&) = delete;
    BackgroundFetch& operator=(const BackgroundFetch&) = delete;

    // Waits until at least `rows` rows wait to be taken, or the fetch has ended.
    void waitFor(size_t rows);
    void waitForEnd();
    // Stops the fetch (the rows fetched so far stay to be taken) and waits for its thread.
    void stop();

    // The rows that arrived since the last take.
    std::vector<DataRow> take();
    // The columns, known once the statement has run (empty before, and after a failure).
    std::vector<FieldDesc> fields() const;
    // The thread is done: every row fetched, stopped, or failed.
    bool ended() const { return ended_; }
    // Ended with the last row of the result.
    bool complete() const;
    // What the fetch failed with; null when it did not fail or was stopped on request.
    std::exception_ptr error() const;

    // Stops every fetch running; called before a statement from any other thread. Does
    // nothing on a fetch's own thread.
    static void stopAll();
    // Fetches whose threads have not been waited for (none once every fetch is stopped).
    static size_t runningCount();

private:
    void run(const RowStreamer& stream);
    void notify();
    void handOver();

    static constexpr qint64 kHandOverInterval = 40; // ms

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<FieldDesc> fields_;
    std::vector<DataRow> rows_;
    // The row count a waiter waits for: the thread wakes it then, not at every row.
    size_t wanted_ = 0;
    QElapsedTimer lastHandOver_;
    std::exception_ptr error_;
    bool complete_ = false;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> notifyPending_{false};
    std::function<void()> arrived_;
    // Lives on the thread that started the fetch: queued calls to it run there, and are
    // dropped once the fetch is gone.
    QObject receiver_;
    std::thread thread_;
};
