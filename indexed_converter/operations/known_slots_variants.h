#pragma once
// slotsOfKnownColours' variants, one per instruction set (see
// vector_level.h): each gives the bytes and answer of the plain one. A
// variant this build has not is null.

#include <cstddef>
#include <cstdint>

#include "known_slots.h"
#include "vector_level.h"

namespace quintarel {

using SlotsOfKnownColours = bool (*)(const std::uint32_t* pixels, std::size_t n,
                                     const SlotTable& table, std::uint32_t given,
                                     std::uint8_t* out);

bool slotsOfKnownColoursPlain(const std::uint32_t* pixels, std::size_t n, const SlotTable& table,
                              std::uint32_t given, std::uint8_t* out);

#if defined(QUINTAREL_X86_VECTORS)
bool slotsOfKnownColoursAvx2(const std::uint32_t* pixels, std::size_t n, const SlotTable& table,
                             std::uint32_t given, std::uint8_t* out);
bool slotsOfKnownColoursAvx512(const std::uint32_t* pixels, std::size_t n, const SlotTable& table,
                               std::uint32_t given, std::uint8_t* out);
#else
inline constexpr SlotsOfKnownColours slotsOfKnownColoursAvx2 = nullptr;
inline constexpr SlotsOfKnownColours slotsOfKnownColoursAvx512 = nullptr;
#endif

}  // namespace quintarel
