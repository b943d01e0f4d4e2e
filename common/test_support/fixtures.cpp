#include "fixtures.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quintarel::testing {

WorkingPicture bitmapFromRows(std::initializer_list<std::vector<PixelColour>> rows) {
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = height == 0 ? 0 : static_cast<std::int32_t>(rows.begin()->size());
    std::vector<std::uint32_t> pixels;
    for (const auto& row : rows) {
        if (static_cast<std::int32_t>(row.size()) != width)
            throw std::invalid_argument("rows of different lengths");
        for (PixelColour c : row) pixels.push_back(static_cast<std::uint32_t>(c));
    }
    return WorkingPicture::bitmap(width, height, std::move(pixels));
}

WorkingPicture filledBitmap(std::int32_t width, std::int32_t height, PixelColour colour) {
    return WorkingPicture::bitmap(
        width, height,
        std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height,
                                   static_cast<std::uint32_t>(colour)));
}

WorkingPicture noiseBitmap(std::int32_t width, std::int32_t height, std::uint32_t colours) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (auto& p : pixels) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const auto v = static_cast<std::uint32_t>(state >> 11);
        // Spread the chosen few colours over all three channels.
        p = colours == 0 ? (v & 0xFFFFFFu) : ((v % colours) * 0x010307u) & 0xFFFFFFu;
    }
    return WorkingPicture::bitmap(width, height, std::move(pixels));
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "quintarel-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quintarel::testing
