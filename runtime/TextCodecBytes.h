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

// A message from the server, the client library or the system: it quotes the database's text
// as the Big5 bytes it holds and names files and system errors in the desktop's UTF-8. Each
// piece that is valid UTF-8 stays as it is, the rest is decoded from Big5 (a Big5 word that
// also reads as valid UTF-8 is rare: its bytes would have to follow UTF-8's lead and
// continuation pattern throughout).
std::string messageToUtf8(std::string_view bytes);

// Cuts Big5 text to at most maxBytes bytes without splitting a double-byte character.
std::string truncateCp950(std::string_view bytes, size_t maxBytes);

}
