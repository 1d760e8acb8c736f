/*
 * Cuts the attachment of a driver call that is still running a grace period after a cancel, for
 * statements the server does not stop when asked. callBegins and callEnds count the calls in
 * progress, cancelAsked arms a deadline and starts the watcher thread on first use, and
 * cancelCleared disarms it. The mutex and condition variable guard all of this state. A cut sets
 * cut_, which stays set until attached() clears it.
 */
#include "AttachmentCutter.h"

#include "DbxDriverApi.h"

AttachmentCutter::AttachmentCutter(std::chrono::milliseconds grace) : grace_(grace) {}

AttachmentCutter::~AttachmentCutter()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void AttachmentCutter::setTarget(IDbxConnection* connection)
{
    std::lock_guard lock(mutex_);
    target_ = connection;
}

void AttachmentCutter::callBegins()
{
    std::lock_guard lock(mutex_);
    ++callsInProgress_;
}

void AttachmentCutter::callEnds()
{
    std::lock_guard lock(mutex_);
    --callsInProgress_;
}

void AttachmentCutter::cancelAsked()
{
    {
        std::lock_guard lock(mutex_);
        // A cancel asked again while armed keeps the first deadline rather than pushing it later.
        if (armed_)
            return;
        armed_ = true;
        deadline_ = std::chrono::steady_clock::now() + grace_;
        if (!thread_.joinable())
            thread_ = std::thread([this] { watch(); });
    }
    changed_.notify_all();
}

void AttachmentCutter::cancelCleared()
{
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    changed_.notify_all();
}

void AttachmentCutter::watch()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || armed_; });
        if (quit_)
            return;
        // True means quit or a cleared cancel came before the deadline; the loop's top then
        // returns or waits for the next cancel.
        if (changed_.wait_until(lock, deadline_, [this] { return quit_ || !armed_; }))
            continue;
        // Disarmed first, so one cancel leads to at most one cut, and only when a call is still
        // counted.
        armed_ = false;
        // Cut under the lock: the target cannot go away meanwhile, and the client library
        // returns from a cut at once.
        if (callsInProgress_ > 0 && target_ && target_->cutAttachment())
            cut_ = true;
    }
}
