#pragma once
// Where the data-access layer's two configuration files are.
//
// A per-user settings file may name them: "<config dir>/cust_prod/dbx.ini", where <config dir>
// is the user's configuration directory (QStandardPaths::GenericConfigLocation, normally
// ~/.config), section "Data Access", keys "Connection Registry File" and
// "Driver Registry File". A key that is missing or empty falls back to the file beside the
// executable: "dbxconnections.ini" and "dbxdrivers.ini".

#include <string>

namespace DbxConfig {

// The per-user settings file (it need not exist).
std::string settingsFile();
// Points settingsFile() at another file (tests); an empty value restores the default.
void setSettingsFileOverride(const std::string& path);

// The connection configuration file ("Connection Registry File", else dbxconnections.ini).
std::string connectionRegistryFile();
// The driver configuration file ("Driver Registry File", else dbxdrivers.ini).
std::string driverRegistryFile();
// The file the administrator edits for `path`: where a link leads (the installed program
// finds its files beside itself through links into /etc/cust_prod); `path` itself when it is
// no link or leads nowhere.
std::string editedFile(const std::string& path);

// A configuration file that is there but that this user may not read (the connection file
// holds the database password, so an installed copy is open to one group only) fails with
// EDatabaseError and unreadableMessage() for the file a link leads to (the one the
// administrator edits); a missing file passes, its absence has its own message where it
// matters.
void requireReadable(const std::string& path);
// What the user is told when `path` cannot be read for `error` (an errno value): Traditional
// Chinese first, then English. When the file is open to its group (`group` names it) and the
// user was refused, the message says to ask for membership of that group.
std::string unreadableMessage(const std::string& path, int error, const std::string& group);

}
