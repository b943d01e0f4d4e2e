// A picture file that fails part-way through being written (here: past the
// file size limit) leaves the file that was there as it was, and no
// temporary file beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixtures.h"
#include "png_writer.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// A direct listing of 256 x 256 words that hardly compress.
std::string noiseListing() {
    std::string listing = "Data 256,256\n";
    std::uint32_t state = 1;
    for (int line = 0; line < 256 * 256 / 32; ++line) {
        listing += "Data ";
        for (int i = 0; i < 32; ++i) {
            state = state * 1664525u + 1013904223u;
            char word[5];
            std::snprintf(word, sizeof word, "%04X", (state >> 16) & 0x7FFFu);
            listing += word;
        }
        listing += '\n';
    }
    return listing;
}

TEST(PictureWriteFailure, TheFileThatWasThereStays) {
    TempDir dir;
    writeFile(dir.file("noise.png"), encodePng(noiseBitmap(256, 256)));
    writeFile(dir.file("noise.txt"), noiseListing());
    struct Case {
        std::string words;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"export noise.png -o", "noise.png", "keep.png"},
        {"export noise.png -o", "noise.png", "keep.bmp"},
        {"decode noise.txt -o", "noise.txt", "keep.bmp"},
        {"decode --transparent noise.txt -o", "noise.txt", "keep.png"},
    };
    for (const auto& c : cases) {
        writeFile(dir.file(c.output), "keep me");
        const std::size_t entries = entriesIn(dir.path());
        // Every picture is far beyond 50 KiB; the limit makes a write fail
        // (EFBIG, with the signal it sends ignored) once the file is that long.
        const std::string command = "cd '" + dir.path().string() +
                                    "' && trap '' XFSZ && ulimit -f 100 && LC_ALL=C " +
                                    QUINTAREL_CLI_PATH + " " + c.words + " " + c.output + " 2>err";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << c.words << " " << c.output;
        EXPECT_EQ(
            readFile(dir.file("err")),
            "quintarel: " + c.input + ": writing to the stream failed: the file is too large\n")
            << c.output;
        EXPECT_EQ(readFile(dir.file(c.output)), "keep me") << c.words << " " << c.output;
        EXPECT_EQ(entriesIn(dir.path()), entries + 1) << c.output;  // and "err"
        std::remove(dir.file("err").c_str());
    }
}

}  // namespace
}  // namespace quintarel::cli
