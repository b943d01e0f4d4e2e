#pragma once
// Small fixtures for tests: pictures built in code, files in a fresh folder.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "working_picture.h"

namespace quintarel::testing {

// Colours as 0xRRGGBB, the way people write them; stored as PixelColour.
constexpr PixelColour rgb(std::uint32_t rrggbb) {
    return static_cast<PixelColour>(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) |
                                    ((rrggbb & 0xFF) << 16));
}
inline constexpr PixelColour White = rgb(0xFFFFFF);
inline constexpr PixelColour Black = rgb(0x000000);
inline constexpr PixelColour Red = rgb(0xFF0000);
inline constexpr PixelColour Green = rgb(0x00FF00);
inline constexpr PixelColour Blue = rgb(0x0000FF);

// A bitmap from rows of PixelColours, top row first.
WorkingPicture bitmapFromRows(std::initializer_list<std::vector<PixelColour>> rows);
// A width x height bitmap of one colour.
WorkingPicture filledBitmap(std::int32_t width, std::int32_t height, PixelColour colour);
// A fixed pseudo-random sequence (xorshift), the same on every run.
std::vector<std::uint64_t> randomWords(std::size_t count, std::uint64_t seed);
// Pseudo-random colours (fixed seed) drawn from `colours` distinct values,
// or from all 2^24 when colours is 0.
WorkingPicture noiseBitmap(std::int32_t width, std::int32_t height, std::uint32_t colours = 0);

// The bytes of an .ico file holding one side x side image (side 1 to 256) of
// one colour, 32 bits per pixel, fully opaque.
std::vector<std::uint8_t> iconFile(std::int32_t side, PixelColour colour);

// A fresh folder removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// How many files and folders `folder` holds, for tests that no stray file is left.
std::size_t entriesIn(const std::filesystem::path& folder);

void writeFile(const std::string& path, std::string_view bytes);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::string readFile(const std::string& path);

}  // namespace quintarel::testing
