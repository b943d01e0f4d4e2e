/*
 * The AVX-512 build of the shared hex-line loop, compiled only where QUINTAREL_X86_VECTORS is
 * defined; elsewhere the header makes this variant a null pointer.
 */
#include "direct_hex_lines_variants.h"

#if defined(QUINTAREL_X86_VECTORS)

namespace quintarel {

QUINTAREL_AVX512 char* directHexLinesAvx512(const ListingOptions& options,
                                            const std::uint32_t* from, std::size_t left,
                                            std::size_t lines, std::string_view lineEnd, char* p) {
    return withWordOf(options, [&](const auto& wordOf) {
        return hexLinesOf(wordOf, from, left, lines, lineEnd, p);
    });
}

}  // namespace quintarel

#endif
