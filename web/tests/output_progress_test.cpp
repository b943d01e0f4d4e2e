// The page's progress count of a command's output: data-line values,
// whether comma-separated or hexadecimal digits run together, counted once
// each however the output is cut into pieces.
#include "output_progress.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quintarel::web {
namespace {

// What one CountingOutput run gave: its kept text, the last count it reported, and how many
// reports came in.
struct Written {
    std::string text;
    OutputCount last;
    int reports = 0;
};

Written writeInPieces(const std::vector<std::string>& pieces) {
    Written written;
    CountingOutput counted([&](const OutputCount& count) {
        written.last = count;
        ++written.reports;
    });
    std::ostream out(&counted);
    for (const auto& piece : pieces)
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    written.text = counted.take();
    return written;
}

TEST(OutputProgress, CountsEachDataLineOnceWhereverThePiecesEnd) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::size_t separated;
        std::size_t digits;
    };
    // Counts are traced from the expected values. Lines with commas count separated values, as in
    // "1,22,333" giving 3. A line without a comma counts its characters as digits, so "4" gives 1
    // and "00FF00FF" plus "0A0B" give 12. Rem lines count for nothing, even when they contain
    // "Data". An unfinished last line waits for its line break.
    const Case cases[] = {
        {"hexadecimal lines", {"Data 00FF00FF\nData 0A0B\n"}, 0, 12},
        {"decimal lines", {"Data 1,22,333\nData 4\n"}, 3, 1},
        {"a line cut in two", {"Data 00F", "F00FF\n"}, 0, 8},
        {"a line cut after its prefix", {"Data ", "1,2\n"}, 2, 0},
        {"Rem lines are no data",
         {"Rem BMP Size Data X,Y\nData 16,16\nRem BMP Data\nData 0000\n"},
         2,
         4},
        {"the last line without its end is not counted yet", {"Data 0000\nData 00"}, 0, 4},
        {"a character at a time", {"D", "a", "t", "a", " ", "1", ",", "2", "\n"}, 2, 0},
    };
    for (const auto& c : cases) {
        const auto written = writeInPieces(c.pieces);
        EXPECT_EQ(written.last.separated, c.separated) << c.what;
        EXPECT_EQ(written.last.digits, c.digits) << c.what;
        std::string whole;
        for (const auto& piece : c.pieces) whole += piece;
        EXPECT_EQ(written.text, whole) << c.what << ": the output is kept as written";
        // The byte count covers everything written, including an unfinished last line.
        EXPECT_EQ(written.last.bytes, whole.size()) << c.what;
        // Each write produces one report, even one that finishes no line, so nine one-character
        // pieces give nine reports.
        EXPECT_EQ(written.reports, static_cast<int>(c.pieces.size())) << c.what;
    }
}

TEST(OutputProgress, RoomThatCannotBeHadIsNotAsked) {
    // The expected size, half the largest size_t, is more than can be allocated, so the write must
    // still succeed and keep the text. The callback here is null.
    CountingOutput counted(nullptr, static_cast<std::size_t>(-1) / 2);
    std::ostream out(&counted);
    out << "Data 0000\n";
    EXPECT_EQ(counted.take(), "Data 0000\n");
}

TEST(OutputProgress, ABmpFileGivesTheSizeInItsHeader) {
    std::string bmp = "BM";
    bmp += std::string("\x36\x10\x02\x00", 4);  // 0x021036 bytes
    bmp += std::string(48, '\0');
    // The cut comes after "BM" and one size byte, so the little-endian size field has to be read
    // across two writes.
    EXPECT_EQ(writeInPieces({bmp.substr(0, 3), bmp.substr(3)}).last.fileBytes, 0x021036u);
    EXPECT_EQ(writeInPieces({"Data BM01\n"}).last.fileBytes, 0u) << "only a file that begins BM";
}

}  // namespace
}  // namespace quintarel::web
