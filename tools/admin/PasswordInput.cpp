/*
 * Reads one password for the admin command. A set environment variable wins, even when empty. A
 * standard input that is not a terminal gives one line. A terminal is prompted on standard error
 * and read with echo off, optionally twice. The helper `line` is the only reader of standard
 * input, and `typed` wraps it with the echo switched off and then restored.
 */
#include "PasswordInput.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

std::optional<std::string> line()
{
    std::string text;
    // When getline finds no line it leaves the text empty, so only that gives none. An empty line
    // that was really read is an empty password.
    if (!std::getline(std::cin, text) && text.empty())
        return std::nullopt;
    // Dropping a trailing carriage return makes a line from a CRLF file give the same password as
    // one from a Unix file.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

// One line typed on the terminal without echo; the echo comes back whatever happens.
std::optional<std::string> typed(const std::string& prompt)
{
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    termios saved{};
    // When the terminal settings cannot be read, the echo is left as it is and nothing is restored
    // afterwards.
    const bool quiet = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // The newline stays echoed, so whatever is printed next starts on its own line.
        silent.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::optional<std::string> text = line();
    // The settings are restored even when no line was read, so the terminal is not left silent.
    if (quiet)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return text;
}

}

namespace PasswordInput {

std::optional<std::string> read(const char* variable, const std::string& prompt, bool confirm, std::string& error)
{
    if (const char* value = std::getenv(variable))
        return std::string(value);
    if (::isatty(STDIN_FILENO) != 1) {
        std::optional<std::string> text = line();
        if (!text)
            error = "standard input ended before the password";
        return text;
    }
    std::optional<std::string> first = typed(prompt);
    if (!first) {
        error = "no password typed";
        return std::nullopt;
    }
    if (confirm) {
        // The two typed lines must match byte for byte.
        const std::optional<std::string> again = typed("再輸入一次 / Again: ");
        if (!again || *again != *first) {
            error = "the two passwords typed differ";
            return std::nullopt;
        }
    }
    return first;
}

}
