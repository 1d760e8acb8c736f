/*
 * Reads what /proc shows of another process, raises this process's core size limit for as long as
 * a guard object lives, and keeps a loopback listener that accepts connections and never writes to
 * them. Each reader opens its /proc file anew on every call and returns an empty string when the
 * file cannot be read.
 */
#include "ProcessSecrets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ProcessSecrets {

std::string commandLine(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string line = text.str();
    // /proc/PID/cmdline ends every argument with a NUL, so "a\0b\0" becomes "a b " with a trailing
    // blank.
    for (char& c : line)
        if (c == '\0')
            c = ' ';
    return line;
}

std::string coreLimit(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(in, line)) {
        // rfind at position 0 is a prefix test; with the label cut off, the next two words are the
        // soft and hard limits, so "Max core file size 0 unlimited bytes" gives "0 unlimited".
        if (line.rfind("Max core file size", 0) != 0)
            continue;
        std::istringstream fields(line.substr(std::string("Max core file size").size()));
        std::string soft, hard;
        fields >> soft >> hard;
        return soft + " " + hard;
    }
    return {};
}

CoreDumpsAllowed::CoreDumpsAllowed()
{
    ::getrlimit(RLIMIT_CORE, &saved_);
    if (saved_.rlim_max == 0) {
        skipReason_ = "this process may not make core dumps at all (hard core size limit 0)";
        return;
    }
    // The soft limit becomes the hard one and the hard one stays as it was; the destructor puts
    // back both saved values.
    const rlimit raised{saved_.rlim_max, saved_.rlim_max};
    ::setrlimit(RLIMIT_CORE, &raised);
}

CoreDumpsAllowed::~CoreDumpsAllowed()
{
    ::setrlimit(RLIMIT_CORE, &saved_);
}

SilentPort::SilentPort()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the kernel pick a free one; getsockname writes the chosen
    // address back, so `size` is passed in and out.
    socklen_t size = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 8) != 0
        || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no listening socket on the loopback address");
    port_ = ntohs(address.sin_port);
}

SilentPort::~SilentPort()
{
    for (int client : clients_)
        ::close(client);
    if (fd_ >= 0)
        ::close(fd_);
}

bool SilentPort::waitForClient(int timeoutMs)
{
    pollfd waiting{fd_, POLLIN, 0};
    // A timeout (0) or an error (-1) means no client.
    if (::poll(&waiting, 1, timeoutMs) != 1)
        return false;
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return false;
    // Kept open and never read or written, so the client stays waiting in its login until the
    // destructor closes it.
    clients_.push_back(client);
    return true;
}

}
