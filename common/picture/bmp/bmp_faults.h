#pragma once
// The faults of a bitmap file cut short or of no bitmap at all. The windows
// show them as they always have (StreamReadError, InvalidBitmap); quintarel
// says where the file ends.

#include <cstdint>
#include <span>
#include <string_view>

#include "bmp_layout.h"
#include "messages.h"

namespace quintarel::bmp {

// A file of `fileSize` bytes beginning with `head` (as much of its first
// bytes as it has) that ends inside its headers: empty, not beginning "BM",
// or cut short.
[[noreturn]] void headerCut(std::span<const std::uint8_t> head, std::uint64_t fileSize);
// Pixel data that ends in the `stored`th row in storage order (from 0).
[[noreturn]] void pixelsCut(const Layout& layout, std::uint64_t stored);
// Pixel data that ends at a place not known by row.
[[noreturn]] void pixelsCut();
// A file long enough for the headers that does not begin "BM".
[[noreturn]] void noSignature();
// A bitmap the windows call invalid, and why (`reason` with `argument` for its "%s").
[[noreturn]] void invalid(messages::Text reason, std::string_view argument = {});

}  // namespace quintarel::bmp
