#pragma once
// rgb24Row's variants: one loop compiled plain and for each instruction set,
// all giving the same pixels. A variant this build has not is null.

#include <cstddef>
#include <cstdint>

#include "bmp_rgb24.h"
#include "vector_level.h"

namespace quintarel::bmp {

using Rgb24Row = void (*)(const std::uint8_t* source, std::uint32_t* out, std::size_t width);

void rgb24RowPlain(const std::uint8_t* source, std::uint32_t* out, std::size_t width);
#if defined(QUINTAREL_X86_VECTORS)
void rgb24RowAvx2(const std::uint8_t* source, std::uint32_t* out, std::size_t width);
void rgb24RowAvx512(const std::uint8_t* source, std::uint32_t* out, std::size_t width);
#else
inline constexpr Rgb24Row rgb24RowAvx2 = nullptr;
inline constexpr Rgb24Row rgb24RowAvx512 = nullptr;
#endif

// The loop every variant inlines: written byte by byte so that it is turned
// into vector shuffles.
inline void rgb24Loop(const std::uint8_t* source, std::uint32_t* out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x, source += 3)
        out[x] = source[2] | (std::uint32_t{source[1]} << 8) | (std::uint32_t{source[0]} << 16);
}

}  // namespace quintarel::bmp
