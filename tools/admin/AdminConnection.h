#pragma once
// The connection of the administrator's command: the main window's connection, configured from
// the same files (the per-user setting, else the files beside the executable), optionally
// logged in as another user (the administrator) with the same database.

#include "AdminCommandLine.h"
#include "SQLConnection.h"

#include <memory>
#include <optional>

// The parameters read from the configuration, the login replaced when one is given. Errors of
// the configuration raise EDatabaseError as at the program's start.
std::unique_ptr<TSQLConnection> configuredConnection(const std::optional<AdminCommandLine::Login>& login);
