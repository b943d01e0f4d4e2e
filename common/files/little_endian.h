#pragma once
// Little-endian field reads from file bytes. The caller has checked that the
// field lies inside the span; these do no bounds checks of their own.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quintarel {

inline std::uint16_t readU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline std::uint32_t readU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

inline std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return readU16(bytes.data() + at);
}

inline std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return readU32(bytes.data() + at);
}

inline std::int16_t readI16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int16_t>(readU16(bytes, at));
}

inline std::int32_t readI32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(readU32(bytes, at));
}

}  // namespace quintarel
