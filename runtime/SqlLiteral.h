#pragma once
// Values written into SQL text as string literals, without Qt.

#include <string>
#include <string_view>

// A value as it goes between single quotes: each quote inside it doubled, so that the value
// stays one literal whatever it holds. Every other byte is kept. Safe for Big5 text: a quote
// byte never occurs inside a Big5 character (trail bytes start at 0x40).
std::string sqlLiteral(std::string_view value);
