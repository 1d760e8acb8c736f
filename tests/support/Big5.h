#pragma once
// Test data in the data layer's code page, written in the tests as UTF-8 literals.

#include "TextCodecBytes.h"

#include <string>

// A UTF-8 literal as the CP950 (Big5) bytes the database and the dataset files hold.
inline std::string big5(const char* utf8)
{
    return TextCodec::utf8ToCp950(utf8);
}
