#pragma once
// Passwords for cust_prod-admin, kept out of the process list: from an environment variable
// (not shown by ps, and /proc/PID/environ is readable by the same user only), else from
// standard input, asked for on a terminal with the echo turned off, or read as one line from
// a pipe or file (a script's: printf '%s\n' "$PW" | cust_prod-admin ...).

#include <optional>
#include <string>

namespace PasswordInput {

// The password in environment variable `variable` when it is set, else one line of standard
// input (without its line end); on a terminal `prompt` is written to standard error first and
// the typed line is not echoed, and with `confirm` it is asked for twice. None at the end of
// the input, or when the two typed lines differ (`error` says which).
std::optional<std::string> read(const char* variable, const std::string& prompt, bool confirm, std::string& error);

}
