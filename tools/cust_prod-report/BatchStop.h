#pragma once
// What stops a batch run from outside: a termination signal (INT, TERM, HUP: Ctrl+C, a
// `kill`, a service manager, the session's end) or the run's time limit (--timeout).
//
// The signals are blocked in every thread of the process (blockSignals, before any thread
// starts: the client library's and Qt's inherit the mask, so the client library's own
// handlers never run) and taken by a thread of the watcher's with sigtimedwait, which also
// keeps the time. Either way the watcher cancels the statement in progress on the connection
// it was given; the run then fails with ERunCancelled at its next step, drops its table and
// leaves the targets as they were. Should the process still be there 4.5 s later (a server
// that does not answer), it ends there and then with the stop's status.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class TSQLConnection;

class BatchStop {
public:
    // Blocks INT, TERM and HUP for the calling thread and every thread started after.
    static void blockSignals();

    // `timeoutSeconds` 0: no time limit.
    explicit BatchStop(int timeoutSeconds);
    ~BatchStop();

    BatchStop(const BatchStop&) = delete;
    BatchStop& operator=(const BatchStop&) = delete;

    // The connection to cancel (null for none); its owner clears it before destroying it.
    void setConnection(TSQLConnection* connection);

    bool stopped() const { return signal_ != 0 || timedOut_; }
    // The signal that stopped the run, 0 for none.
    int signal() const { return signal_; }
    bool timedOut() const { return timedOut_; }
    // The exit status of a stopped run: 130 for INT, 143 for TERM and HUP, 1 for the time limit.
    int status() const;

private:
    void watch(int timeoutSeconds);
    void stop();

    std::mutex mutex_;
    std::condition_variable finished_;
    bool quit_ = false;
    TSQLConnection* connection_ = nullptr;
    std::atomic<int> signal_{0};
    std::atomic<bool> timedOut_{false};
    std::thread thread_;
};
