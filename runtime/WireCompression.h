#pragma once
// Whether an attachment asks the client library to compress the network traffic, from the
// connection section's `WireCompression` (True, False or Auto) and its `Database`. Compression
// costs the server and the desk some CPU and saves most of the bytes of a result: worth it on
// a slow link, not on loopback. Auto, the default, turns it on for a server that is not on this
// machine. A database file opened by the embedded engine has no wire.
//
// Plain functions over text and the system's host tables, shared by the driver plug-in (which
// compiles this file in) and the administrator's check.

#include <optional>
#include <string>

namespace WireCompression {

enum class Setting { Off, On, Auto };

// The key's value, without regard to case or blanks around it: "True", "False", "Auto";
// empty means Auto. Anything else is nullopt.
std::optional<Setting> parse(const std::string& value);

// The host of a `Database` value that names a server ("host:path", "host/port:path",
// "[ipv6]:path", "inet://host/path", "inet://host:port/path"); empty for a plain path (the
// embedded engine) or a local protocol (xnet://, wnet://).
std::string serverHost(const std::string& database);

// Whether a host name or address is this machine: "localhost", a loopback address, this
// machine's own name, or an address of one of its interfaces.
bool isThisMachine(const std::string& host);

// Whether the attachment to `database` asks for compression; nullopt when there is no wire
// (the embedded engine), so that nothing is asked of the client library.
std::optional<bool> wanted(Setting setting, const std::string& database);

}
