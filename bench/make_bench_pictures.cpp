// Writes the pictures that scripts/run-benchmarks times the command line on,
// 24 bits per pixel, row by row so that even the biggest costs little memory:
// noise (all colours) and 256 colours at several sizes; with --huge also
// 16384 x 16384 of noise and of 256 colours (805 MB each); a sheet of 65,536
// cells of 8 x 8 that repeat 300 tiles mirrored. And refused2g.bmp: a sparse 2 GB file
// whose header claims 20000 x 20000 pixels, which a reader must refuse
// without reading it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void putU16(std::vector<char>& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}
void putU32(std::vector<char>& out, std::uint32_t v) {
    putU16(out, v);
    putU16(out, v >> 16);
}

// The file header and a 40-byte info header of a bottom-up 24-bit bitmap.
std::vector<char> header(std::uint32_t width, std::uint32_t height, std::uint64_t pixelBytes) {
    std::vector<char> h = {'B', 'M'};
    putU32(h, static_cast<std::uint32_t>(54 + pixelBytes));
    putU32(h, 0);
    putU32(h, 54);
    putU32(h, 40);
    putU32(h, width);
    putU32(h, height);
    putU16(h, 1);
    putU16(h, 24);
    for (int i = 0; i < 6; ++i) putU32(h, 0);
    return h;
}

std::uint32_t nextRandom(std::uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 11);
}

void writeSquare(const std::string& path, std::uint32_t side,
                 const std::vector<std::uint32_t>& pixels);

// The same pseudo-random colours as the test fixtures' noise pictures, in
// scan order (stored bottom-up, so rows are written last first).
// `colours` 0: any colour; else that many, their channels cut to `keep`'s bits.
void writeNoise(const std::string& path, std::uint32_t side, std::uint32_t colours,
                std::uint32_t keep = 0xFFFFFFu) {
    std::vector<std::uint32_t> pixels(std::size_t{side} * side);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (auto& p : pixels) {
        const std::uint32_t v = nextRandom(state);
        p = colours == 0 ? (v & 0xFFFFFFu) : ((v % colours) * 0x010307u) & keep;
    }
    writeSquare(path, side, pixels);
}

// A sheet of 8 x 8 cells, each one of 300 tiles of 4 colours mirrored at random.
void writeTiles(const std::string& path, std::uint32_t side) {
    constexpr std::uint32_t Cell = 8;
    constexpr std::uint32_t Palette[] = {0x000000u, 0x0000FFu, 0x00FF00u, 0xFF0000u};
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::vector<std::uint32_t> tiles(300 * Cell * Cell);
    for (auto& p : tiles) p = Palette[nextRandom(state) % 4];
    std::vector<std::uint32_t> pixels(std::size_t{side} * side);
    const std::uint32_t columns = side / Cell;
    for (std::uint32_t cell = 0; cell < columns * columns; ++cell) {
        const std::uint32_t pick = nextRandom(state);
        const std::uint32_t* tile = tiles.data() + std::size_t{pick % 300} * Cell * Cell;
        const std::uint32_t flips = (pick >> 16) & 3;
        for (std::uint32_t y = 0; y < Cell; ++y)
            for (std::uint32_t x = 0; x < Cell; ++x) {
                const std::uint32_t sy = (flips & 2) != 0 ? Cell - 1 - y : y;
                const std::uint32_t sx = (flips & 1) != 0 ? Cell - 1 - x : x;
                pixels[std::size_t{cell / columns * Cell + y} * side + cell % columns * Cell + x] =
                    tile[sy * Cell + sx];
            }
    }
    writeSquare(path, side, pixels);
}

void writeSquare(const std::string& path, std::uint32_t side,
                 const std::vector<std::uint32_t>& pixels) {
    const std::uint64_t stride = (std::uint64_t{side} * 3 + 3) / 4 * 4;
    const std::string partial = path + ".partial";
    std::ofstream out(partial, std::ios::binary);
    const auto h = header(side, side, stride * side);
    out.write(h.data(), static_cast<std::streamsize>(h.size()));
    std::vector<char> row(stride, 0);
    for (std::uint32_t stored = 0; stored < side; ++stored) {
        const std::uint32_t* p = pixels.data() + std::size_t{side - 1 - stored} * side;
        for (std::size_t x = 0; x < side; ++x) {  // blue, green, red
            row[3 * x] = static_cast<char>(p[x] >> 16);
            row[3 * x + 1] = static_cast<char>(p[x] >> 8);
            row[3 * x + 2] = static_cast<char>(p[x]);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::filesystem::rename(partial, path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = ".";
    bool huge = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--huge")
            huge = true;
        else
            folder = a;
    }
    const auto at = [&](const std::string& name) { return folder + "/" + name; };
    for (std::uint32_t side : {256u, 1024u, 4096u, 8192u}) {
        const std::string n = std::to_string(side);
        if (!std::filesystem::exists(at("noise" + n + ".bmp")))
            writeNoise(at("noise" + n + ".bmp"), side, 0);
        if (side >= 1024 && !std::filesystem::exists(at("colours256_" + n + ".bmp")))
            writeNoise(at("colours256_" + n + ".bmp"), side, 256);
    }
    if (!std::filesystem::exists(at("tiles2048.bmp"))) writeTiles(at("tiles2048.bmp"), 2048);
    // Channels of 5 bits already: what --reduce 32768 leaves as it is.
    if (!std::filesystem::exists(at("five_bit256_4096.bmp")))
        writeNoise(at("five_bit256_4096.bmp"), 4096, 256, 0xF8F8F8u);
    if (huge && !std::filesystem::exists(at("noise16384.bmp")))
        writeNoise(at("noise16384.bmp"), 16384, 0);
    if (huge && !std::filesystem::exists(at("colours256_16384.bmp")))
        writeNoise(at("colours256_16384.bmp"), 16384, 256);

    const std::string refused = at("refused2g.bmp");
    if (!std::filesystem::exists(refused)) {
        const auto h = header(20000, 20000, std::uint64_t{20000} * 60000);
        std::ofstream(refused, std::ios::binary)
            .write(h.data(), static_cast<std::streamsize>(h.size()));
        std::filesystem::resize_file(refused, std::uintmax_t{2000} * 1000 * 1000);
    }
    return 0;
}
