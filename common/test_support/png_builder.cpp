/*
 * Turns a PngPicture description into PNG bytes through libpng and converts the same samples into
 * the 24-bit pixels they stand for, so a test can compare a decoder's result with storedPixels.
 * pngFile packs samples into byte rows, copies the palette and calls encode; libpng errors go to
 * onError, which longjmps back into encode's setjmp, so a refused picture becomes false and then a
 * runtime_error once the structs are freed. samplePng fills a picture with repeatable random
 * samples for a given colour type and depth.
 */
#include "png_builder.h"

#include <png.h>

#include <stdexcept>

#include "fixtures.h"

namespace quintarel::testing {

namespace {

// libpng expects this callback not to return; the jump lands in encode's setjmp with value 1,
// making it return false.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void onWrite(png_structp png, png_bytep data, png_size_t size) {
    // The io pointer is the vector pngFile registered; each block libpng emits is appended to it.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Samples packed into rows as the file stores them, most significant bits first.
std::vector<std::vector<png_byte>> packRows(const PngPicture& p) {
    const int channels = pngChannels(p.colourType);
    const std::size_t perRow = static_cast<std::size_t>(p.width) * channels;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(p.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        auto& row = rows[y];
        // Bytes per row round up and start at zero so packed samples can be or-ed in: 3 grey
        // samples at depth 2 take 6 bits, one byte.
        row.assign((perRow * p.bitDepth + 7) / 8, 0);
        for (std::size_t i = 0; i < perRow; ++i) {
            // at() throws when samples holds fewer than width * height * channels values; extra
            // values are ignored.
            const std::uint16_t s = p.samples.at(y * perRow + i);
            if (p.bitDepth == 16) {
                // 16-bit samples are stored high byte first.
                row[2 * i] = static_cast<png_byte>(s >> 8);
                row[2 * i + 1] = static_cast<png_byte>(s);
            } else if (p.bitDepth == 8) {
                row[i] = static_cast<png_byte>(s);
            } else {
                const std::size_t bit = i * p.bitDepth;
                // At depth 2, sample 1 starts at bit 2 and shifts by 8 - 2 - 2 = 4, so samples
                // fill each byte from its high end.
                row[bit / 8] |= static_cast<png_byte>(s << (8 - p.bitDepth - bit % 8));
            }
        }
    }
    return rows;
}

// The setjmp frame: nothing in it has a destructor.
bool encode(png_structp png, png_infop info, const PngPicture& p, png_colorp colours,
            png_bytepp rows) {
    // setjmp returns 0 on the first pass; onError's png_longjmp comes back here with 1.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height),
                 p.bitDepth, p.colourType, p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // colours points into pngFile's copy of palette, so the count matches.
    if (!p.palette.empty()) png_set_PLTE(png, info, colours, static_cast<int>(p.palette.size()));
    if (!p.paletteAlpha.empty())
        png_set_tRNS(png, info, p.paletteAlpha.data(), static_cast<int>(p.paletteAlpha.size()),
                     nullptr);
    if (p.transparentSample) {
        png_color_16 colour{};
        colour.gray = (*p.transparentSample)[0];
        colour.red = (*p.transparentSample)[0];
        colour.green = (*p.transparentSample)[1];
        colour.blue = (*p.transparentSample)[2];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    if (p.colourChunks) {
        png_set_gAMA(png, info, 2.2);
        png_set_cHRM(png, info, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
        png_color_16 background{};
        background.index = 0;
        // Index, grey and the three colour fields are all set, so the chunk fits whichever colour
        // type is written.
        background.gray = 1;
        background.red = background.green = background.blue = 1;
        png_set_bKGD(png, info, &background);
    }
    png_set_rows(png, info, rows);
    // Identity transform: packRows already laid the bytes out as the file stores them.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

// PNG colour types: 2 is RGB, 4 grey with alpha, 6 RGB with alpha; 0 (grey) and 3 (palette) fall
// to one channel.
int pngChannels(int colourType) {
    switch (colourType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

namespace {

std::uint32_t eightBits(std::uint16_t sample, int depth) {
    // 16-bit samples keep their high byte: 0x1234 becomes 0x12.
    if (depth == 16) return sample >> 8;
    // At depth 4, 5 * 255 / 15 = 85, the same as replicating the 4 bits.
    return sample * 255u / ((1u << depth) - 1);  // replication: 1 -> 255, 0b01 -> 0x55
}

}  // namespace

PngPicture pngPicture(int colourType, int depth, bool interlaced, std::int32_t width,
                      std::int32_t height, std::vector<std::uint16_t> samples) {
    PngPicture p;
    p.colourType = colourType;
    p.bitDepth = depth;
    p.interlaced = interlaced;
    p.width = width;
    p.height = height;
    p.samples = std::move(samples);
    return p;
}

PngPicture samplePng(int colourType, int depth, bool interlaced, std::int32_t width,
                     std::int32_t height) {
    PngPicture p = pngPicture(colourType, depth, interlaced, width, height, {});
    const auto count = static_cast<std::size_t>(width) * height * pngChannels(colourType);
    // Each type and depth get their own repeatable seed: type 2, depth 8 seeds 208.
    const auto words = randomWords(count, static_cast<std::uint64_t>(colourType) * 100 + depth);
    // A palette of exactly 1 << depth entries makes every index a sample can hold valid.
    if (colourType == 3)
        for (int i = 0; i < (1 << depth); ++i)
            p.palette.push_back({static_cast<std::uint8_t>(i * 37),
                                 static_cast<std::uint8_t>(255 - i),
                                 static_cast<std::uint8_t>(i * 7 + 1)});
    for (std::size_t i = 0; i < count; ++i)
        p.samples.push_back(static_cast<std::uint16_t>(words[i] & ((1u << depth) - 1)));
    return p;
}

WorkingPicture storedPixels(const PngPicture& p) {
    const int channels = pngChannels(p.colourType);
    PixelBuffer out;
    // One pixel per step; a grey or colour alpha sample is skipped, since only s[0] to s[2] are
    // read.
    for (std::size_t i = 0; i < p.samples.size(); i += channels) {
        const std::uint16_t* s = &p.samples[i];
        std::uint32_t r, g, b;
        if (p.colourType == 3) {
            // Palette entries are already 8-bit and are indexed by the raw sample.
            r = p.palette[s[0]][0];
            g = p.palette[s[0]][1];
            b = p.palette[s[0]][2];
        } else if (channels >= 3) {
            r = eightBits(s[0], p.bitDepth);
            g = eightBits(s[1], p.bitDepth);
            b = eightBits(s[2], p.bitDepth);
        } else {
            r = g = b = eightBits(s[0], p.bitDepth);
        }
        // Red in the low byte, the order rgb in fixtures.h uses for PixelColour.
        out.push_back(r | g << 8 | b << 16);
    }
    return WorkingPicture::bitmap(p.width, p.height, std::move(out));
}

std::vector<std::uint8_t> pngFile(const PngPicture& picture) {
    auto rows = packRows(picture);
    std::vector<png_bytep> pointers;
    pointers.reserve(rows.size());
    for (auto& row : rows) pointers.push_back(row.data());
    std::vector<png_color> colours;
    for (const auto& c : picture.palette) colours.push_back({c[0], c[1], c[2]});
    std::vector<std::uint8_t> out;
    // onError replaces libpng's error handler; warnings keep the default.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, nullptr);
    png_infop info = png_create_info_struct(png);
    // Output goes into out through onWrite; no flush callback is needed for a vector.
    png_set_write_fn(png, &out, onWrite, nullptr);
    // rows and colours stay alive until encode returns, since libpng is given only pointers into
    // them.
    const bool ok = encode(png, info, picture, colours.data(), pointers.data());
    // Freed on both outcomes before throwing, since a longjmp out of libpng leaves the structs to
    // the caller.
    png_destroy_write_struct(&png, &info);
    if (!ok) throw std::runtime_error("libpng refused the test picture");
    return out;
}

}  // namespace quintarel::testing
