/*
 * Decides on wire compression from a setting word and a Database string. serverHost picks the host
 * out of the string's forms, and wanted gives nullopt when there is none, else the fixed choice
 * or, for Auto, whether isThisMachine places the host elsewhere by comparing its resolved
 * non-loopback addresses with the interfaces' address bytes.
 */
#include "WireCompression.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

std::string trimmedLower(const std::string& text)
{
    // Only space, tab, CR and LF count as blanks; an all-blank text gives an empty string, which
    // parse takes as Auto.
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    std::string result = text.substr(begin, end - begin + 1);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// An address as bytes, to compare a host's addresses with the interfaces'.
std::string addressBytes(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        // Only the address bytes, without port or scope, so the same address from getaddrinfo and
        // from getifaddrs compares equal.
        return std::string(reinterpret_cast<const char*>(&in->sin_addr), sizeof in->sin_addr);
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        return std::string(reinterpret_cast<const char*>(&in6->sin6_addr), sizeof in6->sin6_addr);
    }
    return {};
}

bool isLoopback(const sockaddr* address)
{
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    if (address->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&a))
            return true;
        if (IN6_IS_ADDR_V4MAPPED(&a))
            return a.s6_addr[12] == 127;
    }
    return false;
}

std::vector<std::string> interfaceAddresses()
{
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    // When the interfaces cannot be listed the list is empty, so any non-loopback address of a
    // host then counts as another machine.
    if (getifaddrs(&list) != 0)
        return addresses;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
        if (entry->ifa_addr) {
            std::string bytes = addressBytes(entry->ifa_addr);
            if (!bytes.empty())
                addresses.push_back(std::move(bytes));
        }
    freeifaddrs(list);
    return addresses;
}

}

namespace WireCompression {

std::optional<Setting> parse(const std::string& value)
{
    const std::string word = trimmedLower(value);
    if (word.empty() || word == "auto")
        return Setting::Auto;
    if (word == "true")
        return Setting::On;
    if (word == "false")
        return Setting::Off;
    return std::nullopt;
}

std::string serverHost(const std::string& database)
{
    const size_t first = database.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // Trimmed but not lowered, so the host keeps its case; the lowered copy serves only the scheme
    // test.
    const std::string text = database.substr(first, database.find_last_not_of(" \t\r\n") - first + 1);
    const std::string lowered = trimmedLower(text);
    if (startsWith(lowered, "inet://") || startsWith(lowered, "inet4://") || startsWith(lowered, "inet6://")) {
        const std::string rest = text.substr(text.find("://") + 3);
        if (!rest.empty() && rest.front() == '[') {
            const size_t close = rest.find(']');
            return close == std::string::npos ? std::string() : rest.substr(1, close - 1);
        }
        return rest.substr(0, rest.find_first_of(":/"));
    }
    if (text.find("://") != std::string::npos)
        return {}; // xnet://, wnet://: this machine's own channels
    if (text.front() == '[') {
        const size_t close = text.find(']');
        return close == std::string::npos ? std::string() : text.substr(1, close - 1);
    }
    // "host[/port]:path"; a plain path may hold a colon only after a slash.
    const size_t colon = text.find(':');
    // No colon means a plain path; a colon at the start, or a text that begins with a slash such
    // as "/data/a:b.fdb", is a path as well.
    if (colon == std::string::npos || colon == 0 || text.front() == '/')
        return {};
    const std::string host = text.substr(0, colon);
    if (host.size() == 1 && std::isalpha(static_cast<unsigned char>(host[0])))
        return {}; // a drive letter ("C:/data/...")
    // For "srv/3050:/data/x.fdb" the part before the colon is "srv/3050", cut at the slash to
    // "srv".
    return host.substr(0, host.find('/'));
}

bool isThisMachine(const std::string& host)
{
    const std::string name = trimmedLower(host);
    if (name.empty() || name == "localhost" || name == "localhost.localdomain" || name == "ip6-localhost")
        return true;
    // Zeroed, and gethostname gets one byte less than the buffer, so the name stays NUL-terminated
    // even if it is truncated.
    char own[256]{};
    if (gethostname(own, sizeof own - 1) == 0 && trimmedLower(own) == name)
        return true;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false; // a name that does not resolve here is no name of this machine
    const std::vector<std::string> ownAddresses = interfaceAddresses();
    // Starts true and is cleared by the first non-loopback address not among the interfaces'; a
    // host whose addresses are all loopback stays local.
    bool local = true;
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (isLoopback(entry->ai_addr))
            continue;
        const std::string bytes = addressBytes(entry->ai_addr);
        if (std::find(ownAddresses.begin(), ownAddresses.end(), bytes) == ownAddresses.end()) {
            local = false;
            break;
        }
    }
    freeaddrinfo(found);
    return local;
}

std::optional<bool> wanted(Setting setting, const std::string& database)
{
    const std::string host = serverHost(database);
    if (host.empty())
        return std::nullopt;
    switch (setting) {
    case Setting::On:
        return true;
    case Setting::Off:
        return false;
    case Setting::Auto:
        break;
    }
    // Auto compresses only for a host found to be elsewhere, including a name that does not
    // resolve here.
    return !isThisMachine(host);
}

}
