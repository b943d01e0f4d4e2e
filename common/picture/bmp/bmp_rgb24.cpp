/*
 * Defines the plain variant of the 24-bit row loop and routes rgb24Row through pickVariant, which
 * chooses among the plain, AVX2 and AVX-512 builds.
 */
#include "bmp_rgb24.h"

#include "bmp_rgb24_variants.h"

namespace quintarel::bmp {

void rgb24RowPlain(const std::uint8_t* source, std::uint32_t* out, std::size_t width) {
    rgb24Loop(source, out, width);
}

void rgb24Row(const std::uint8_t* source, std::uint32_t* out, std::size_t width) {
    pickVariant<Rgb24Row>(rgb24RowPlain, rgb24RowAvx2, rgb24RowAvx512)(source, out, width);
}

}  // namespace quintarel::bmp
