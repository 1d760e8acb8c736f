#include "TextCodecBytes.h"

#include <cerrno>
#include <algorithm>
#include <iconv.h>

namespace {

// iconv with a fixed replacement for what does not convert; a fresh descriptor per call keeps
// the module free of process-wide state (the preview plug-in is loaded and unloaded at will).
std::string convert(const char* to, const char* from, std::string_view in, std::string_view replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    std::string out;
    out.reserve(in.size() * 2 + 4);
    char buffer[1024];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip one byte of the input (a lead byte without its trail
            // byte, or a character with no form in the target) and mark it.
            out.append(replacement);
            if (errno == EILSEQ && std::string_view(from) == "UTF-8") {
                // Skip the whole UTF-8 sequence, not just its first byte.
                unsigned char c = static_cast<unsigned char>(*src);
                size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
                len = std::min(len, srcLeft);
                src += len;
                srcLeft -= len;
            } else {
                ++src;
                --srcLeft;
            }
        }
    }
    iconv_close(cd);
    return out;
}

// Text of plain ASCII reads the same in both encodings.
bool isAscii(std::string_view bytes)
{
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

}

namespace TextCodec {

std::string messageToUtf8(std::string_view bytes)
{
    if (isAscii(bytes))
        return std::string(bytes);
    // Pieces end at bytes below 0x40: no Big5 character holds one (trail bytes start at 0x40),
    // so a quoted Big5 value and a UTF-8 path segment never share a piece.
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x40)
            ++end;
        const std::string_view piece = bytes.substr(start, end - start);
        out += isUtf8(piece) ? std::string(piece) : cp950ToUtf8(piece);
        if (end < bytes.size())
            out += bytes[end++];
        start = end;
    }
    return out;
}

std::string cp950ToUtf8(std::string_view bytes)
{
    if (isAscii(bytes))
        return std::string(bytes);
    return convert("UTF-8", "CP950", bytes, "\xEF\xBF\xBD");
}

std::string utf8ToCp950(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    return convert("CP950", "UTF-8", utf8, "?");
}

std::string truncateCp950(std::string_view bytes, size_t maxBytes)
{
    if (bytes.size() <= maxBytes)
        return std::string(bytes);
    size_t i = 0;
    while (i < maxBytes) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t len = (c >= 0x81 && c <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return std::string(bytes.substr(0, i));
}

}
