// The BMP Suite's files (tests/data/bmpsuite): each one loads or fails as its
// manifest says, and a few known pixels of each depth.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bmp_reader.h"
#include "expect_throw_message.h"
#include "fixtures.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using testing::rgb;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

const fs::path Root = QUINTAREL_BMPSUITE;

Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

WorkingPicture suiteFile(const std::string& name) { return decodeBmp(fileBytes(Root / name)); }

bool samePixels(const WorkingPicture& a, const WorkingPicture& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixelData(), a.pixelData() + std::size_t(a.width()) * a.height(),
                      b.pixelData());
}

// One manifest line: "FILE loads WxH [same-as OTHER]" or "FILE fails MESSAGE".
struct Expectation {
    std::string file;
    std::string outcome;  // "loads" or "fails"
    std::string size;     // "127x64" when it loads
    std::string sameAs;   // a file with the same pixels, or empty
    std::string failure;  // the message's name in messages.h when it fails
};

std::vector<Expectation> readManifest() {
    std::ifstream in(Root / "manifest.txt");
    std::vector<Expectation> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream words(line);
        Expectation e;
        words >> e.file >> e.outcome;
        if (e.outcome == "loads") {
            std::string keyword;
            words >> e.size >> keyword >> e.sameAs;
            if (!keyword.empty() && keyword != "same-as") ADD_FAILURE() << "manifest: " << line;
        } else {
            words >> e.failure;
        }
        out.push_back(e);
    }
    return out;
}

TEST(BmpSuite, ManifestNamesEveryFileOnce) {
    std::vector<std::string> inFolders;
    for (const char* folder : {"g", "q", "b"}) {
        for (const auto& entry : fs::directory_iterator(Root / folder)) {
            inFolders.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    std::vector<std::string> inManifest;
    for (const Expectation& e : readManifest()) inManifest.push_back(e.file);
    std::sort(inFolders.begin(), inFolders.end());
    std::sort(inManifest.begin(), inManifest.end());
    EXPECT_EQ(inFolders.size(), 88u);  // the suite less the two files with embedded profiles
    EXPECT_EQ(inManifest, inFolders);
}

TEST(BmpSuite, EveryFileAsTheManifestSays) {
    const std::map<std::string, std::string_view> messageNames = {
        {"InvalidBitmap", messages::InvalidBitmap},
        {"StreamReadError", messages::StreamReadError},
    };
    for (const Expectation& e : readManifest()) {
        SCOPED_TRACE(e.file);
        const Bytes bytes = fileBytes(Root / e.file);
        ASSERT_FALSE(bytes.empty());
        if (e.outcome == "loads") {
            WorkingPicture picture;
            ASSERT_NO_THROW(picture = decodeBmp(bytes));
            EXPECT_EQ(std::to_string(picture.width()) + "x" + std::to_string(picture.height()),
                      e.size);
            // The same bytes give the same pixels again: nothing read from memory left unset.
            EXPECT_TRUE(samePixels(picture, decodeBmp(bytes)));
            if (!e.sameAs.empty()) {
                EXPECT_TRUE(samePixels(picture, suiteFile(e.sameAs)));
            }
        } else if (e.outcome == "fails") {
            ASSERT_EQ(messageNames.count(e.failure), 1u) << "unknown message " << e.failure;
            EXPECT_THROW_MSG(decodeBmp(bytes), PlatformError, messageNames.at(e.failure));
        } else {
            ADD_FAILURE() << "manifest outcome " << e.outcome;
        }
    }
}

// The windows say only the manifest's message; quintarel says what is wrong.
TEST(BmpSuite, QuintarelSaysWhatIsWrongWithEachBadFile) {
    const std::string invalid = "the bitmap image is invalid: ";
    const std::string outside = invalid + "the run-length data goes outside the picture";
    const std::pair<const char*, std::string> files[] = {
        {"b/badbitcount.bmp", invalid + "30000 bits a pixel cannot be read with this compression"},
        {"b/badheadersize.bmp", invalid + "no BMP header is 66 bytes long"},
        {"b/badplanes.bmp", invalid + "30000 planes instead of 1"},
        {"b/badrle.bmp", outside},
        {"b/badrle4.bmp", outside},
        {"b/badrle4bis.bmp", outside},
        {"b/badrle4ter.bmp", outside},
        {"b/badrlebis.bmp", outside},
        {"b/badrleter.bmp", outside},
        {"b/badwidth.bmp", invalid + "the size -127 x 64 is not above 0 each way"},
        {"b/reallybig.bmp", invalid + "the size 3000000 x 2000000 is beyond the bitmap limits"},
        {"b/rgb16-880.bmp",
         invalid + "the colour masks are unusable (zero, broken or overlapping)"},
        {"b/rletopdown.bmp", invalid + "run-length data stored top-down"},
        {"b/shortfile.bmp", "the bitmap file is cut short in its pixels, in the row at y 50"},
        {"q/pal1huffmsb.bmp", invalid + "compression 3 is not supported"},
        {"q/rgb24jpeg.bmp", invalid + "compression 4 is not supported"},
        {"q/rgb24png.bmp", invalid + "compression 5 is not supported"},
        {"q/rgb24rle24.bmp", invalid + "compression 4 is not supported"},
        {"q/rgba64.bmp", invalid + "64 bits a pixel cannot be read with this compression"},
    };
    for (const auto& [name, said] : files) {
        std::string english = "(loaded)";
        try {
            suiteFile(name);
        } catch (const PlatformError& e) {
            english = e.message(messages::Language::English);
        }
        EXPECT_EQ(english, said) << name;
    }
}

struct KnownPixel {
    std::int32_t column, row;
    PixelColour colour;
};

TEST(BmpSuite, KnownPixelsOfEachDepth) {
    // Values read by hand from the files' bytes.
    const std::vector<std::pair<std::string, std::vector<KnownPixel>>> files = {
        {"g/rgb24.bmp",
         {{0, 0, rgb(0xFF0000)},
          {126, 63, rgb(0x60607E)},
          {64, 32, rgb(0xFFFFFF)},
          {10, 50, rgb(0x355252)}}},
        {"g/pal8.bmp",
         {{0, 0, rgb(0xFF0000)},
          {126, 63, rgb(0x665566)},
          {64, 32, rgb(0xFFFFFF)},
          {10, 50, rgb(0x335566)}}},
        {"g/pal4.bmp",
         {{0, 0, rgb(0xFF0000)},
          {126, 63, rgb(0x000000)},
          {64, 32, rgb(0xFFFFFF)},
          {10, 50, rgb(0x0080FF)}}},
    };
    for (const auto& [name, known] : files) {
        SCOPED_TRACE(name);
        const WorkingPicture picture = suiteFile(name);
        ASSERT_EQ(picture.width(), 127);
        ASSERT_EQ(picture.height(), 64);
        for (const KnownPixel& k : known) EXPECT_EQ(picture.readPixel(k.column, k.row), k.colour);
    }
}

}  // namespace
}  // namespace quintarel
