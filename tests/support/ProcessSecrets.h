#pragma once
// What another local user could learn of a running child process: its command line
// (/proc/PID/cmdline, readable by everyone) and its core file size limit (/proc/PID/limits),
// and a loopback port that takes connections and never answers, which holds a database client
// in its login for as long as the test looks.

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace ProcessSecrets {

// The command line, its arguments joined by blanks; empty when the process is gone.
std::string commandLine(pid_t pid);
// The soft and hard "Max core file size" ("0 0", "unlimited unlimited"); empty when the
// process is gone.
std::string coreLimit(pid_t pid);

// Raises this process's soft core file size limit to its hard one while it lives, so that a
// child that leaves its inherited limit alone shows one that is not 0. Skips (reason set)
// when the hard limit is 0 already.
class CoreDumpsAllowed {
public:
    CoreDumpsAllowed();
    ~CoreDumpsAllowed();
    CoreDumpsAllowed(const CoreDumpsAllowed&) = delete;
    CoreDumpsAllowed& operator=(const CoreDumpsAllowed&) = delete;
    const std::string& skipReason() const { return skipReason_; }

private:
    rlimit saved_{};
    std::string skipReason_;
};

// A socket listening on 127.0.0.1 that accepts (in the kernel's backlog) and never answers.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int port() const { return port_; }
    // Waits up to `timeoutMs` for a client to connect; the connection is kept, unanswered.
    bool waitForClient(int timeoutMs);

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> clients_;
};

}
