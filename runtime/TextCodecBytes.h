#pragma once
// The code-page conversions on bytes, without Qt: the driver plug-in, which links no Qt,
// decodes the server's messages with them. TextCodec.h adds the conversions to and from
// QString.

#include <string>
#include <string_view>

namespace TextCodec {

// UTF-8 helpers for the data layer (exception messages are UTF-8). Bytes that do not
// convert become U+FFFD (to UTF-8) or '?' (to CP950); never throws.
std::string cp950ToUtf8(std::string_view bytes);
std::string utf8ToCp950(std::string_view utf8);

// Cuts Big5 text to at most maxBytes bytes without splitting a double-byte character.
std::string truncateCp950(std::string_view bytes, size_t maxBytes);

}
