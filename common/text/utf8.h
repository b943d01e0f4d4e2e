/*
 * Decodes UTF-8 text one code point at a time, reading each malformed byte as U+FFFD, and encodes
 * code points back to UTF-8.
 */
#pragma once
// A small UTF-8 reader: the core keeps all text as UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace quintarel {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Reads the character at `pos` and moves `pos` past it. A malformed sequence
// reads as U+FFFD and moves one byte.
inline char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    // Bytes are read as unsigned so the lead-byte masks and comparisons work where char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Callers must keep pos below text.size(); it is not checked here.
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length;
    char32_t cp;
    char32_t least;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        // A stray continuation byte (10xxxxxx) or a lead byte from F8 up.
        ++pos;
        return ReplacementCharacter;
    }
    // A sequence cut off at the end: for E3 81 at the end, E3 and then 81 each read as U+FFFD.
    if (pos + length > text.size()) {
        ++pos;
        return ReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return ReplacementCharacter;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below least 0x80), values past U+10FFFF and
    // UTF-16 surrogate halves.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return ReplacementCharacter;
    }
    pos += length;
    return cp;
}

// Appends one code point as UTF-8.
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace quintarel
