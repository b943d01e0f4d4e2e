#pragma once
// Rows of 24-bit bitmap pixels (stored blue, green, red) as pixels
// 0x00BBGGRR: the widest reading of the hottest loop of a bitmap's rows,
// built plain and for each instruction set (see vector_level.h).

#include <cstddef>
#include <cstdint>

namespace quintarel::bmp {

// `width` stored pixels at `source` into `out`.
void rgb24Row(const std::uint8_t* source, std::uint32_t* out, std::size_t width);

}  // namespace quintarel::bmp
