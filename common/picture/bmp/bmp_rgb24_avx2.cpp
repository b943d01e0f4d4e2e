/*
 * Compiles the shared 24-bit row loop with AVX2 enabled, only in builds that define
 * QUINTAREL_X86_VECTORS.
 */
#include "bmp_rgb24_variants.h"

#if defined(QUINTAREL_X86_VECTORS)

namespace quintarel::bmp {

QUINTAREL_AVX2 void rgb24RowAvx2(const std::uint8_t* source, std::uint32_t* out,
                                 std::size_t width) {
    rgb24Loop(source, out, width);
}

}  // namespace quintarel::bmp

#endif
