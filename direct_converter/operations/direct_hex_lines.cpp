/*
 * Gives directHexLines a plain build of the shared hexLinesOf loop, and sends each call to the
 * plain, AVX2 or AVX-512 build, all of which write the same bytes.
 */
#include "direct_hex_lines.h"

#include "direct_hex_lines_variants.h"

namespace quintarel {

// Resolves the options once into a fixed WordOf, so hexLinesOf runs with no per-pixel branch on
// the options.
char* directHexLinesPlain(const ListingOptions& options, const std::uint32_t* from,
                          std::size_t left, std::size_t lines, std::string_view lineEnd, char* p) {
    return withWordOf(options, [&](const auto& wordOf) {
        return hexLinesOf(wordOf, from, left, lines, lineEnd, p);
    });
}

char* directHexLines(const ListingOptions& options, const std::uint32_t* from, std::size_t left,
                     std::size_t lines, std::string_view lineEnd, char* p) {
    return pickVariant<DirectHexLines>(directHexLinesPlain, directHexLinesAvx2,
                                       directHexLinesAvx512)(options, from, left, lines, lineEnd,
                                                             p);
}

}  // namespace quintarel
