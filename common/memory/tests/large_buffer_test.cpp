#include "large_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quintarel {
namespace {

// Faulting pages in ahead leaves what they hold, from any start in a page.
TEST(PopulatePages, LeavesTheContentsAsTheyWere) {
    std::vector<std::uint8_t> bytes(std::size_t{1} << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
    const std::vector<std::uint8_t> before = bytes;
    for (const std::size_t from : {0, 1, 4095, 70000}) populatePages(bytes.data() + from, 300000);
    EXPECT_TRUE(bytes == before);
}

TEST(ResizePopulated, GrowsAndShrinksAsResizeDoes) {
    std::string text = "kept";
    resizePopulated(text, 400000);  // a new buffer, faulted in
    EXPECT_EQ(text.size(), 400000u);
    EXPECT_EQ(text.substr(0, 4), "kept");
    EXPECT_EQ(text.find_first_not_of('\0', 4), std::string::npos);
    resizePopulated(text, 3);
    EXPECT_EQ(text, "kep");
    std::vector<std::uint32_t> words{7, 8};
    resizePopulated(words, 100000);
    EXPECT_EQ(words[1], 8u);
    EXPECT_EQ(words.back(), 0u);
}

}  // namespace
}  // namespace quintarel
