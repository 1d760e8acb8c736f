#pragma once
// Stops a statement the server does not stop when asked. A remote SELECT is sent to the server
// with its first fetch, and the server does not look at a cancel while it sorts or groups the
// rows for it: a report's result of some hundred thousand rows would keep the clerk waiting
// for as long. A call still in progress a short while after the cancel has its attachment
// cut; the caller attaches again before its next statement (the report table's clean-up).
//
// One watcher thread per connection object, started at the first cancel.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class IDbxConnection;

class AttachmentCutter {
public:
    explicit AttachmentCutter(std::chrono::milliseconds grace);
    ~AttachmentCutter();

    AttachmentCutter(const AttachmentCutter&) = delete;
    AttachmentCutter& operator=(const AttachmentCutter&) = delete;

    // The attachment a cut reaches; null while there is none. Not cut while it changes.
    void setTarget(IDbxConnection* connection);

    // Around each call into the driver.
    void callBegins();
    void callEnds();

    // A cancel was asked for: a call in progress once the grace has passed is cut, unless
    // the cancel was cleared by then.
    void cancelAsked();
    void cancelCleared();

    // Whether it cut the attachment since the last attached().
    bool cut() const { return cut_; }
    void attached() { cut_ = false; }

private:
    void watch();

    const std::chrono::milliseconds grace_;
    std::mutex mutex_;
    std::condition_variable changed_;
    IDbxConnection* target_ = nullptr;
    int callsInProgress_ = 0;
    bool armed_ = false;
    std::chrono::steady_clock::time_point deadline_;
    bool quit_ = false;
    std::atomic<bool> cut_{false};
    std::thread thread_;
};
