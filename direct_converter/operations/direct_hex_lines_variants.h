/*
 * Declares the function-pointer type that every directHexLines build shares and holds hexLinesOf,
 * which each build instantiates per WordOf, so the options cost no branch inside the loop.
 */
#pragma once
// directHexLines' variants: one loop (hexLinesOf) compiled plain and for each
// instruction set, all writing the same bytes. A variant this build has not
// is null.

#include <algorithm>
#include <cstring>

#include "colour_word_of.h"
#include "direct_hex_lines.h"
#include "hex_word_digits.h"
#include "vector_level.h"

namespace quintarel {

using DirectHexLines = char* (*)(const ListingOptions& options, const std::uint32_t* from,
                                 std::size_t left, std::size_t lines, std::string_view lineEnd,
                                 char* p);

char* directHexLinesPlain(const ListingOptions& options, const std::uint32_t* from,
                          std::size_t left, std::size_t lines, std::string_view lineEnd, char* p);
#if defined(QUINTAREL_X86_VECTORS)
char* directHexLinesAvx2(const ListingOptions& options, const std::uint32_t* from, std::size_t left,
                         std::size_t lines, std::string_view lineEnd, char* p);
char* directHexLinesAvx512(const ListingOptions& options, const std::uint32_t* from,
                           std::size_t left, std::size_t lines, std::string_view lineEnd, char* p);
#else
// A null variant stands for a build without x86 vectors; the tests leave a null variant out before
// calling any.
inline constexpr DirectHexLines directHexLinesAvx2 = nullptr;
inline constexpr DirectHexLines directHexLinesAvx512 = nullptr;
#endif

// The loop every variant inlines (each variant is flattened).
template <typename Word>
char* hexLinesOf(const Word& wordOf, const std::uint32_t* from, std::size_t left, std::size_t lines,
                 std::string_view lineEnd, char* p) {
    // Precondition: lines is at most the ceiling of left / WordsPerLine, else left - line *
    // WordsPerLine wraps; p needs room for lines × (5 + 64 + lineEnd.size()) bytes.
    for (std::size_t line = 0; line < lines; ++line, from += WordsPerLine) {
        const std::size_t n = std::min(WordsPerLine, left - line * WordsPerLine);
        std::memcpy(p, "Data ", 5);
        p += 5;
        // A full line fills a fixed-size array, so the 16 words come from a loop of fixed count
        // and go out in one 64-byte copy.
        if (n == WordsPerLine) {
            std::uint32_t digits[WordsPerLine];
            for (std::size_t i = 0; i < WordsPerLine; ++i)
                digits[i] = hexWordDigits(wordOf(from[i]));
            std::memcpy(p, digits, sizeof digits);
            p += sizeof digits;
        } else {
            // A shorter last line copies each word's four digit bytes straight to p.
            for (std::size_t i = 0; i < n; ++i, p += sizeof(std::uint32_t)) {
                const std::uint32_t digits = hexWordDigits(wordOf(from[i]));
                std::memcpy(p, &digits, sizeof digits);
            }
        }
        // No terminating null is written; the returned pointer alone marks where the text ends.
        std::memcpy(p, lineEnd.data(), lineEnd.size());
        p += lineEnd.size();
    }
    return p;
}

}  // namespace quintarel
