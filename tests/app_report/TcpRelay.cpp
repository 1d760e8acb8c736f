/*
 * Relays TCP between loopback clients and a target server on one background thread. Each received
 * chunk can optionally be held back for a delay, and every connection can be reset at once or
 * after a set number of client reads. Public methods change flags and counters under mutex_, then
 * wake the poll loop by writing a byte to a pipe. Only the loop thread touches pairs_. The
 * constructor listens on a kernel-chosen port and starts the thread; the destructor asks it to
 * stop, joins it and closes the descriptors.
 */
#include "TcpRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>

namespace {

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Setting -1 makes a second close a no-op.
    fd = -1;
}

// Closes with a reset instead of an orderly end, as a peer that vanished does.
void resetFd(int& fd)
{
    if (fd < 0)
        return;
    // Linger on with timeout 0 makes close send a reset and drop unsent data.
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    closeFd(fd);
}

sockaddr_in loopbackAddress(const std::string& host, std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // inet_pton returns 1 only for a dotted IPv4 address, so a host name such as localhost throws.
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("TcpRelay: not an IPv4 address: " + host);
    return address;
}

}

TcpRelay::TcpRelay(std::string targetHost, std::uint16_t targetPort)
    : targetHost_(std::move(targetHost)), targetPort_(targetPort)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose; getsockname then reads back the port it chose.
    sockaddr_in address = loopbackAddress("127.0.0.1", 0);
    socklen_t length = sizeof address;
    int pipeFds[2];
    // The conditions short-circuit, so on any failure the only descriptor that may be open is the
    // listener.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        closeFd(listener_);
        throw std::runtime_error("TcpRelay: cannot listen on the loopback");
    }
    port_ = ntohs(address.sin_port);
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    // The thread starts last, after every field it reads is set.
    thread_ = std::thread([this] { loop(); });
}

TcpRelay::~TcpRelay()
{
    {
        std::lock_guard lock(mutex_);
        stopWanted_ = true;
    }
    const char wake = 's';
    (void)::write(wakeWrite_, &wake, 1);
    thread_.join();
    closeFd(listener_);
    closeFd(wakeRead_);
    closeFd(wakeWrite_);
}

void TcpRelay::cutAll()
{
    std::unique_lock lock(mutex_);
    cutWanted_ = true;
    const char wake = 'c';
    (void)::write(wakeWrite_, &wake, 1);
    // The wait releases mutex_ so the loop can reset the pairs, then returns once the loop clears
    // cutWanted_.
    cutDone_.wait(lock, [this] { return !cutWanted_; });
}

void TcpRelay::cutAfterClientPackets(int packets)
{
    std::lock_guard lock(mutex_);
    // With 2, two client reads are forwarded and the third triggers the reset. With 0, the next
    // read does. The loop sets -1 after cutting, which never cuts.
    packetsBeforeCut_ = packets;
}

int TcpRelay::connectionsAccepted() const
{
    std::lock_guard lock(mutex_);
    return accepted_;
}

int TcpRelay::connectionsCut() const
{
    std::lock_guard lock(mutex_);
    return cut_;
}

void TcpRelay::loop()
{
    for (;;) {
        // The set is rebuilt each pass because pairs change: index 0 is the pipe, 1 the listener,
        // and pair i sits at 2+2i and 3+2i.
        std::vector<pollfd> fds{{wakeRead_, POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Pair& pair : pairs_) {
            fds.push_back({pair.client, POLLIN, 0});
            fds.push_back({pair.server, POLLIN, 0});
        }
        // A timeout of -1 blocks until something arrives when no chunk is held.
        if (::poll(fds.data(), fds.size(), nextDueMs(std::chrono::steady_clock::now())) < 0) {
            if (errno == EINTR)
                continue;
            // Any error other than an interruption ends the thread.
            return;
        }
        if (fds[0].revents) {
            char drained[16];
            (void)::read(wakeRead_, drained, sizeof drained);
            std::lock_guard lock(mutex_);
            if (stopWanted_) {
                for (Pair& pair : pairs_)
                    closePair(pair);
                return;
            }
            if (cutWanted_) {
                resetAll();
                cutWanted_ = false;
                cutDone_.notify_all();
                continue;  // the poll set named the closed descriptors
            }
        }
        // Only the pairs that were polled have results; one accepted now joins afterwards.
        const size_t polled = pairs_.size();
        if (fds[1].revents & POLLIN)
            acceptOne();
        std::vector<Pair> alive;
        bool cut = false;
        for (size_t i = 0; i < polled && !cut; ++i) {
            Pair& pair = pairs_[i];
            const short fromClient = fds[2 + 2 * i].revents, fromServer = fds[3 + 2 * i].revents;
            bool open = true;
            if (fromClient) {
                std::lock_guard lock(mutex_);
                // The check comes before forwarding, so the read that triggers the cut is never
                // passed on.
                if (packetsBeforeCut_ == 0) {
                    packetsBeforeCut_ = -1;
                    resetAll();
                    cut = true;
                    // With cut set, the loop condition ends the walk over pairs.
                    continue;
                }
                if (packetsBeforeCut_ > 0)
                    --packetsBeforeCut_;
            }
            if (fromClient) {
                ++clientPackets_;
                open = forward(pair.client, pair.server, pair.toServer);
            }
            if (open && fromServer)
                open = forward(pair.server, pair.client, pair.toClient);
            const auto now = std::chrono::steady_clock::now();
            // Held chunks are flushed on every pass for each polled pair, even with no new data,
            // so they go out once due.
            open = open && sendDue(pair.server, pair.toServer, now) && sendDue(pair.client, pair.toClient, now);
            if (open)
                alive.push_back(pair);
            else
                closePair(pair);
        }
        if (cut)
            continue;  // every pair is gone
        // Pairs accepted in this pass go after the survivors and are polled from the next pass.
        alive.insert(alive.end(), pairs_.begin() + std::ptrdiff_t(polled), pairs_.end());
        pairs_ = std::move(alive);
    }
}

void TcpRelay::acceptOne()
{
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in target = loopbackAddress(targetHost_, targetPort_);
    // The connect blocks. If it fails, the accepted client is closed at once and no pair is made.
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        closeFd(server);
        closeFd(client);
        return;
    }
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    pairs_.push_back({client, server});
    std::lock_guard lock(mutex_);
    ++accepted_;
}

namespace {

bool sendAll(int to, const char* data, size_t size)
{
    for (size_t sent = 0; sent < size;) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE; 0 or an
        // error ends the send.
        const ssize_t n = ::send(to, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

}

bool TcpRelay::forward(int from, int to, std::deque<Held>& held)
{
    char buffer[65536];
    const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
    // 0 is an orderly close by the peer and a negative value an error; either closes the pair.
    if (got <= 0)
        return false;
    if (const long long hold = holdMicroseconds_) {
        // With a hold of 300000 µs, a chunk read at t goes out on the first pass after t+300 ms.
        held.push_back({std::chrono::steady_clock::now() + std::chrono::microseconds(hold), std::string(buffer, size_t(got))});
        return true;
    }
    return sendAll(to, buffer, size_t(got));
}

bool TcpRelay::sendDue(int to, std::deque<Held>& held, std::chrono::steady_clock::time_point now)
{
    // Chunks leave in arrival order and stop at the first not yet due, so none overtakes another.
    while (!held.empty() && held.front().due <= now) {
        if (!sendAll(to, held.front().bytes.data(), held.front().bytes.size()))
            return false;
        held.pop_front();
    }
    return true;
}

int TcpRelay::nextDueMs(std::chrono::steady_clock::time_point now) const
{
    std::optional<std::chrono::steady_clock::time_point> next;
    for (const Pair& pair : pairs_)
        for (const std::deque<Held>* held : {&pair.toServer, &pair.toClient})
            if (!held->empty() && (!next || held->front().due < *next))
                next = held->front().due;
    if (!next)
        return -1;
    // Rounding up keeps poll from waking just before a chunk is due: 2.3 ms left gives 3, and an
    // overdue chunk gives 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
    return static_cast<int>(std::max<long long>(0, wait));
}

// With the lock held.
void TcpRelay::resetAll()
{
    for (Pair& pair : pairs_) {
        resetFd(pair.client);
        resetFd(pair.server);
        // cut_ counts pairs, not sockets.
        ++cut_;
    }
    pairs_.clear();
}

void TcpRelay::closePair(Pair& pair)
{
    closeFd(pair.client);
    closeFd(pair.server);
}
