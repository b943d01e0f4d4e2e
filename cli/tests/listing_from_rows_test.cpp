// A picture file listed straight from its rows gives what the same picture
// gives read whole (as standard input is): the same listing, status and
// messages, for every bitmap layout of the BMP Suite, every PNG colour type
// and depth, and every option set of direct and indexed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "png_builder.h"
#include "run_words.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;
namespace fs = std::filesystem;

const WordsRunner run{messages::Language::English};

// The run with the picture named, and with it on standard input ("-").
std::pair<Outcome, Outcome> namedAndPiped(std::vector<std::string> words, const std::string& file) {
    words.push_back(file);
    Outcome named = run(words);
    // A message names the picture as it was given.
    std::string err;
    for (std::size_t from = 0;;) {
        const std::size_t at = named.err.find(file, from);
        err.append(named.err, from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) break;
        err += '-';
        from = at + file.size();
    }
    named.err = err;
    words.pop_back();
    words.emplace_back(1, '-');
    std::ifstream in(file, std::ios::binary);
    std::streambuf* const was = std::cin.rdbuf(in.rdbuf());
    Outcome piped = run(words);
    std::cin.rdbuf(was);
    std::cin.clear();
    return {named, piped};
}

const std::vector<std::vector<std::string>> OptionSets = {
    {"direct"},
    {"direct", "--decimal"},
    {"direct", "--no-sprite"},
    {"direct", "--white-transparent", "--black-transparent"},
    {"direct", "--decimal", "--transparent-as", "clear", "--alpha-cut", "128"},
    {"indexed"},
    {"indexed", "--reduce", "none"},
    {"indexed", "--reduce", "4096", "--reduce", "64", "--decimal", "--addend", "3"},
    {"indexed", "--no-sprite", "--addend", "-1"},
    {"indexed", "--reduce", "512", "--white-transparent", "--transparent-as", "white"},
    {"indexed", "--reduce", "none", "--transparent-as", "clear", "--alpha-cut", "200"},
};

void expectSameForEveryOptionSet(const std::string& file) {
    for (const auto& words : OptionSets) {
        std::string where = file;
        for (const auto& word : words) where += " " + word;
        SCOPED_TRACE(where);
        const auto [named, piped] = namedAndPiped(words, file);
        EXPECT_EQ(named.status, piped.status);
        EXPECT_TRUE(named.out == piped.out);
        EXPECT_EQ(named.err, piped.err);
    }
}

TEST(ListingFromRows, EveryBmpSuiteFileAsReadWhole) {
    std::vector<fs::path> files;
    for (const char* folder : {"g", "q", "b"})
        for (const auto& entry : fs::directory_iterator(fs::path(QUINTAREL_BMPSUITE) / folder))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) expectSameForEveryOptionSet(file.string());
}

TEST(ListingFromRows, EveryPngColourTypeAndDepthAsReadWhole) {
    struct Case {
        int colourType;
        std::vector<int> depths;
    };
    const Case cases[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    TempDir dir;
    for (const auto& c : cases)
        for (const int depth : c.depths)
            for (const bool interlaced : {false, true}) {
                PngPicture p = samplePng(c.colourType, depth, interlaced, 13, 7);
                if (c.colourType == 3) p.paletteAlpha = {255, 0, 100};
                std::string name = "type";
                name += std::to_string(c.colourType);
                name += interlaced ? "-interlaced-" : "-";
                name += std::to_string(depth);
                const std::string file = dir.file(name + ".png");
                writeFile(file, pngFile(p));
                expectSameForEveryOptionSet(file);
            }
}

// Cut short in its pixels: the rows fail as the whole picture does, before
// any check of the listing (300 is no sprite width) and without a file.
TEST(ListingFromRows, ACutShortPngFailsAsReadWhole) {
    TempDir dir;
    for (const std::int32_t width : {300, 304})
        for (const char* command : {"direct", "indexed"}) {
            SCOPED_TRACE(std::string(command) + " " + std::to_string(width));
            std::vector<std::uint8_t> bytes = pngFile(samplePng(2, 8, false, width, 200));
            bytes.resize(bytes.size() / 2);
            const std::string file = dir.file("cut.png");
            writeFile(file, bytes);
            const auto [named, piped] = namedAndPiped({command, "-o", dir.file("out.txt")}, file);
            EXPECT_EQ(named.status, 1);
            EXPECT_EQ(named.err, piped.err);
            EXPECT_FALSE(fs::exists(dir.file("out.txt")));
        }
}

}  // namespace
}  // namespace quintarel::cli
