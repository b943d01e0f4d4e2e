// What a hostile or unlucky input costs before it is refused: the real
// program's peak memory, measured for the run that refuses it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "fixtures.h"
#include "png_writer.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

struct Measured {
    int status;
    long peakKiB;  // the largest resident size of the command's processes
};

Measured runMeasured(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int raw = 0;
    struct rusage usage {};
    ::wait4(pid, &raw, 0, &usage);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), usage.ru_maxrss};
}

// Far below what the claimed sizes or the input's length would take.
constexpr long BoundKiB = 48 << 10;

// A sanitizer's shadow memory and quarantine are part of the program's peak,
// so the bounds are those of a build without one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKIP_UNDER_SANITIZER() \
    GTEST_SKIP() << "a sanitizer's shadow memory and quarantine count in the peak"
#else
#define SKIP_UNDER_SANITIZER() static_cast<void>(0)
#endif

const std::string Program = QUINTAREL_CLI_PATH;

void appendChunk(std::string& png, std::string_view type, const std::string& data) {
    const auto put32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(v >> shift);
    };
    put32(static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + data;
    png += body;
    put32(static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// 16384 x 16384 RGB claimed in 128 bytes that hold one row.
std::string cutShortPng() {
    std::string header;
    for (const std::uint32_t side : {16384u, 16384u})
        for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(side >> shift);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    const std::string row(1 + 16384 * 3, '\0');
    uLongf size = compressBound(static_cast<uLong>(row.size()));
    std::string packed(size, '\0');
    ::compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(row.data()), static_cast<uLong>(row.size()), 9);
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1A\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return png;
}

TEST(MemoryBounds, GarbageToDecodeCostsItsFirstLine) {
    SKIP_UNDER_SANITIZER();
    TempDir dir;
    const auto run = runMeasured("yes a | head -c 100M | " + Program + " decode - -o " +
                                 dir.file("x.bmp") + " 2>/dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_LT(run.peakKiB, BoundKiB);
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

TEST(MemoryBounds, ACutShortPngCostsTheRowsItHolds) {
    SKIP_UNDER_SANITIZER();
    TempDir dir;
    writeFile(dir.file("short.png"), cutShortPng());
    const auto run = runMeasured("LC_ALL=C " + Program + " info " + dir.file("short.png") + " 2>" +
                                 dir.file("err"));
    EXPECT_EQ(run.status, 1);
    EXPECT_LT(run.peakKiB, BoundKiB);
    EXPECT_EQ(readFile(dir.file("err")), "quintarel: " + dir.file("short.png") +
                                             ": the PNG image data ends before the last row\n");
}

TEST(MemoryBounds, ABitmapOnStandardInputIsJudgedByItsHeader) {
    SKIP_UNDER_SANITIZER();
    const auto run = runMeasured("(printf BM; head -c 1G /dev/zero) | LC_ALL=C " + Program +
                                 " info - 2>/dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_LT(run.peakKiB, BoundKiB);
}

TEST(MemoryBounds, APaletteLineIsLimitedWhileItIsRead) {
    SKIP_UNDER_SANITIZER();
    TempDir dir;
    writeFile(dir.file("long.hex"), std::string(std::size_t{96} << 20, 'a'));
    const auto run = runMeasured("LC_ALL=C " + Program + " palette " + dir.file("long.hex") +
                                 " 2>" + dir.file("err"));
    EXPECT_EQ(run.status, 1);
    EXPECT_LT(run.peakKiB, BoundKiB);
    EXPECT_EQ(readFile(dir.file("err")),
              "quintarel: " + dir.file("long.hex") + ": line 1: not a colour\n");
}

// Pictures that are read or written whole cost their pixels (4 bytes each)
// and no more than this beside them: never their file or their listing.
constexpr long SlackKiB = 8 << 10;
constexpr int Side = 2048;
constexpr long PixelsKiB = long{Side} * Side * 4 / 1024;

// Makes a fixture in a child process: what the test process holds counts in
// the peak of the children it forks.
template <typename Make>
void makeApart(Make make) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        make();
        ::_exit(0);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
}

// A direct hexadecimal listing of Side x Side, 64 words a line; with
// `sprite`, sprite data in which every third word is 0.
std::string hexListing(bool sprite) {
    std::string line = "Data ";
    for (int i = 0; i < 64; ++i) {
        char word[5];
        const unsigned value = (i * 37u & 0x7FFFu) | (sprite ? 0x8000u : 0u);
        std::snprintf(word, sizeof word, "%04X", sprite && i % 3 == 0 ? 0u : value);
        line += word;
    }
    line += '\n';
    std::string listing = "Data " + std::to_string(Side) + "," + std::to_string(Side) + "\n";
    listing.reserve(listing.size() + line.size() * (Side * Side / 64));
    for (int i = 0; i < Side * Side / 64; ++i) listing += line;
    return listing;
}

// The listing as the RTF document the programs save: a paragraph a line.
std::string rtfListing(const std::string& text) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 x;}}\\pard ";
    rtf.reserve(text.size() * 11 / 10);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        rtf.append(text, at, end - at) += "\\par\n";
        at = end + 1;
    }
    return rtf += "}\n";
}

TEST(MemoryBounds, DecodeCostsThePixelsNotTheListing) {
    SKIP_UNDER_SANITIZER();
    TempDir dir;
    makeApart([&] {
        writeFile(dir.file("plain.txt"), hexListing(false));
        writeFile(dir.file("sprite.txt"), hexListing(true));
        writeFile(dir.file("plain.rtf"), rtfListing(hexListing(false)));
    });
    const std::string runs[] = {
        Program + " decode " + dir.file("plain.txt") + " -o " + dir.file("plain.bmp"),
        Program + " decode - -o " + dir.file("piped.bmp") + " <" + dir.file("plain.txt"),
        "cat " + dir.file("plain.txt") + " | " + Program + " decode - -o " + dir.file("cat.bmp"),
        Program + " decode --transparent " + dir.file("sprite.txt") + " -o " +
            dir.file("sprite.png"),
        Program + " decode " + dir.file("plain.rtf") + " -o " + dir.file("rtf.bmp"),
        "cat " + dir.file("plain.rtf") + " | " + Program + " decode - -o " +
            dir.file("piped-rtf.bmp"),
    };
    for (const auto& command : runs) {
        const auto run = runMeasured(command);
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_LT(run.peakKiB, PixelsKiB + SlackKiB) << command;
    }
    EXPECT_EQ(readFile(dir.file("piped.bmp")), readFile(dir.file("plain.bmp")));
    EXPECT_EQ(readFile(dir.file("cat.bmp")), readFile(dir.file("plain.bmp")));
    EXPECT_EQ(readFile(dir.file("rtf.bmp")), readFile(dir.file("plain.bmp")));
    EXPECT_EQ(readFile(dir.file("piped-rtf.bmp")), readFile(dir.file("plain.bmp")));
}

TEST(MemoryBounds, ExportToPngCostsThePixelsNotTheFile) {
    SKIP_UNDER_SANITIZER();
    TempDir dir;
    // Noise hardly compresses: the file is nearly as large as its pixels.
    makeApart([&] { writeFile(dir.file("noise.png"), encodePng(noiseBitmap(Side, Side))); });
    for (const std::string output : {"copy.png", "copy.bmp"}) {
        const auto run =
            runMeasured(Program + " export " + dir.file("noise.png") + " -o " + dir.file(output));
        EXPECT_EQ(run.status, 0) << output;
        EXPECT_LT(run.peakKiB, PixelsKiB + SlackKiB) << output;
    }
    EXPECT_EQ(readFile(dir.file("copy.png")), readFile(dir.file("noise.png")));
}

// A sheet's cells are named, written and forgotten a window at a time: by
// its first cell's file the run holds the sheet's pixels and little more,
// not a name for each of a million cells.
TEST(MemoryBounds, CellsAreWrittenAsTheyAreCut) {
    SKIP_UNDER_SANITIZER();
    TempDir dir;
    constexpr int SheetSide = 1024;
    const std::string sheet = dir.file("sheet.png");
    makeApart([&] { writeFile(sheet, encodePng(noiseBitmap(SheetSide, SheetSide))); });
    const std::string folder = dir.file("cells");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::freopen("/dev/null", "w", stderr);
        ::execl(Program.c_str(), "quintarel", "direct", "--no-sprite", "--tile", "1x1", "--out-dir",
                folder.c_str(), sheet.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Until the first cell's file is there, or the run has ended.
    bool written = false;
    int raw = 0;
    struct rusage usage {};
    bool ended = false;
    for (;;) {
        written = std::filesystem::exists(folder + "/sheet-0000000.txt");
        if (written) break;
        ended = ::wait4(pid, &raw, WNOHANG, &usage) == pid;
        if (ended) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended) {
        ::kill(pid, SIGTERM);
        ::wait4(pid, &raw, 0, &usage);
    }
    EXPECT_TRUE(written);
    EXPECT_LT(usage.ru_maxrss, BoundKiB);
    EXPECT_EQ(readFile(folder + "/sheet-0000000.txt").substr(0, 9), "Data 1,1\n");
}

}  // namespace
}  // namespace quintarel::cli
