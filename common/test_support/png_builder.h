#pragma once
// PNG files for tests, made with libpng's encoder from samples given exactly
// as stored, so that a reader can be checked against what the file holds.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "working_picture.h"

namespace quintarel::testing {

struct PngPicture {
    int colourType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;    // 1, 2, 4, 8 or 16, as the colour type allows
    bool interlaced = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Row by row, channel by channel (palette: one index per pixel), each
    // within the bit depth.
    std::vector<std::uint16_t> samples;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> paletteAlpha;  // tRNS of a palette picture
    // tRNS of a grey (first value only) or RGB picture, in sample units.
    std::optional<std::array<std::uint16_t, 3>> transparentSample;
    // gAMA, cHRM, sRGB-less gamma 1.0 and a bKGD: chunks that must change nothing.
    bool colourChunks = false;
};

std::vector<std::uint8_t> pngFile(const PngPicture& picture);

// Channels of a colour type: 1, 3, 1, 2, 4.
int pngChannels(int colourType);

// A picture of the given samples, with no palette or extra chunks.
PngPicture pngPicture(int colourType, int depth, bool interlaced, std::int32_t width,
                      std::int32_t height, std::vector<std::uint16_t> samples);

// A width x height picture of pseudo-random samples (fixed seed) of the given
// type and depth, a palette picture with a full palette of distinct colours.
PngPicture samplePng(int colourType, int depth, bool interlaced, std::int32_t width,
                     std::int32_t height);

// The bitmap the stored samples describe, alpha left out: 8-bit samples as
// they are, 16-bit by their high byte, fewer bits widened by replication.
WorkingPicture storedPixels(const PngPicture& picture);

}  // namespace quintarel::testing
