#pragma once
// A table of small BMP files, one for every bit depth and compression the
// reader takes, for tests that run whole pictures through a round trip:
// odd widths, 1 x 1, a single column, 256 colours, black and white present.

#include <cstdint>
#include <string>
#include <vector>

namespace quintarel::testing {

struct SampleBitmap {
    std::string name;  // what it shows, for failure messages
    std::vector<std::uint8_t> file;
};

std::vector<SampleBitmap> sampleBitmaps();

}  // namespace quintarel::testing
