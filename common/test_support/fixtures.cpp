/*
 * Builds the test fixtures: bitmaps from explicit rows, from one colour or from pseudo-random
 * noise, each passed to WorkingPicture::bitmap as one buffer filled row after row. randomWords is
 * a deterministic xorshift stream that noiseBitmap and the PNG builder both draw on, so pictures
 * repeat exactly between runs. iconFile writes a one-image .ico byte by byte; TempDir owns a fresh
 * folder and deletes it with its contents when destroyed; writeFile and readFile move whole files
 * and throw on failure.
 */
#include "fixtures.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace quintarel::testing {

WorkingPicture bitmapFromRows(std::initializer_list<std::vector<PixelColour>> rows) {
    const auto height = static_cast<std::int32_t>(rows.size());
    // Width comes from the first row; an empty list gives a 0 x 0 picture.
    const auto width = height == 0 ? 0 : static_cast<std::int32_t>(rows.begin()->size());
    PixelBuffer pixels;
    for (const auto& row : rows) {
        // Every row must match the first, else invalid_argument is thrown before any picture is
        // made.
        if (static_cast<std::int32_t>(row.size()) != width)
            throw std::invalid_argument("rows of different lengths");
        for (PixelColour c : row) pixels.push_back(static_cast<std::uint32_t>(c));
    }
    return WorkingPicture::bitmap(width, height, std::move(pixels));
}

WorkingPicture filledBitmap(std::int32_t width, std::int32_t height, PixelColour colour) {
    // The pixel count is computed in size_t, so width * height does not overflow a 32-bit int.
    return WorkingPicture::bitmap(
        width, height,
        std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height,
                                   static_cast<std::uint32_t>(colour)));
}

std::vector<std::uint64_t> randomWords(std::size_t count, std::uint64_t seed) {
    std::vector<std::uint64_t> words(count);
    // The seed is the first state; xorshift cannot leave 0, so seed 0 gives all-zero words.
    std::uint64_t state = seed;
    for (auto& word : words) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Each word is the state after one full round of three shifts, so the seed itself is never
        // returned.
        word = state;
    }
    return words;
}

WorkingPicture noiseBitmap(std::int32_t width, std::int32_t height, std::uint32_t colours) {
    // Fixed seed: the same size and colour count always give the same picture.
    const auto words = randomWords(static_cast<std::size_t>(width) * height, 0x9E3779B97F4A7C15ull);
    PixelBuffer pixels(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Takes bits 11 to 42 of the word; only its low 24 bits or its remainder by colours are
        // used.
        const auto v = static_cast<std::uint32_t>(words[i] >> 11);
        // Spread the chosen few colours over all three channels.
        pixels[i] = colours == 0 ? (v & 0xFFFFFFu) : ((v % colours) * 0x010307u) & 0xFFFFFFu;
    }
    return WorkingPicture::bitmap(width, height, std::move(pixels));
}

std::vector<std::uint8_t> iconFile(std::int32_t side, PixelColour colour) {
    std::vector<std::uint8_t> out;
    const auto u8 = [&](std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); };
    const auto u16 = [&](std::uint32_t v) {
        u8(v);
        u8(v >> 8);
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v);
        u16(v >> 16);
    };
    const auto n = static_cast<std::uint32_t>(side);
    // Mask rows are 1 bit per pixel padded to 4 bytes: side 16 gives (16 + 31) / 32 * 4 = 4 bytes,
    // side 33 gives 8.
    const std::uint32_t maskStride = (n + 31) / 32 * 4;
    // Header, colour pixels and mask; for side 16: 40 + 16 * 16 * 4 + 4 * 16 = 1128 bytes.
    const std::uint32_t imageBytes = 40 + n * n * 4 + maskStride * n;
    // Directory: reserved, type 1 (icons), one image.
    u16(0);
    u16(1);
    u16(1);
    // Its entry: width and height (0 stands for 256), no palette, 1 plane,
    // 32 bits, the image's size and offset.
    u8(n == 256 ? 0 : n);
    u8(n == 256 ? 0 : n);
    u8(0);
    u8(0);
    u16(1);
    u16(32);
    u32(imageBytes);
    // The image starts after the 6-byte directory and its one 16-byte entry.
    u32(6 + 16);
    // The image: a DIB whose height covers the colours and the mask.
    u32(40);
    u32(n);
    u32(2 * n);
    u16(1);
    u16(32);
    // Compression, image size, both resolutions and both colour counts all 0.
    for (int i = 0; i < 6; ++i) u32(0);
    const auto c = static_cast<std::uint32_t>(colour);
    // PixelColour keeps red in the low byte (see rgb), so c >> 16 is blue.
    for (std::uint32_t i = 0; i < n * n; ++i) {
        u8(c >> 16);  // blue, green, red, alpha
        u8(c >> 8);
        u8(c);
        u8(0xFF);
    }
    out.insert(out.end(), maskStride * n, 0);  // AND mask: nothing transparent
    return out;
}

TempDir::TempDir() {
#if defined(_WIN32)
    // No mkdtemp: a random name, taken only if the folder could be made anew.
    std::random_device random;
    // create_directory returns false for a name that already exists, so a taken name costs one of
    // the 100 tries.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("quintarel-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
#else
    std::string templ = (std::filesystem::temp_directory_path() / "quintarel-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself and creates the folder, so templ
    // is the path afterwards.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
#endif
}

TempDir::~TempDir() {
    // Only error_code overloads are used, so the destructor never throws; a failure just leaves
    // files behind.
    std::error_code ec;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

std::size_t entriesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    // Counts only direct children, not what subfolders hold.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a short write both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Reads the whole stream as raw bytes; binary mode keeps line endings unchanged.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quintarel::testing
