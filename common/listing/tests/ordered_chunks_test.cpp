#include "ordered_chunks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quintarel {
namespace {

std::string chunkText(std::size_t chunk) {
    std::string text(1, '<');
    text += std::to_string(chunk);
    text += '>';
    return text;
}

std::string inOrder(std::size_t chunks) {
    std::string all;
    for (std::size_t c = 0; c < chunks; ++c) all += chunkText(c);
    return all;
}

// Whatever the threads, and however many more or fewer than the chunks,
// the chunks go out in order, each once.
TEST(OrderedChunks, GiveTheBytesOneThreadWouldGive) {
    const struct {
        std::size_t chunks;
        unsigned threads;
    } cases[] = {{0, 2}, {1, 2}, {2, 4}, {7, 0}, {7, 1}, {7, 2}, {500, 3}};
    for (const auto& c : cases) {
        std::string out;
        formatChunksInOrder(
            c.chunks, c.threads,
            [](std::size_t chunk, ChunkText& text) {
                const std::string t = chunkText(chunk);
                text.assign(t.begin(), t.end());
            },
            [&](std::string_view bytes) { out += bytes; });
        EXPECT_EQ(out, inOrder(c.chunks)) << c.chunks << " chunks on " << c.threads;
    }
}

// A formatter that keeps what its buffer held from the worker's last chunk
// (so as not to fill it again) sees only its own worker's chunks there.
TEST(OrderedChunks, ABufferHoldsWhatItsWorkersLastChunkLeft) {
    std::string out;
    formatChunksInOrder(
        200, 3,
        [](std::size_t chunk, ChunkText& text) {
            if (!text.empty() && text.back() != '.') throw std::logic_error("another's bytes");
            text.assign(8, static_cast<char>('a' + chunk % 26));
            text.back() = '.';
        },
        [&](std::string_view bytes) { out += bytes; });
    ASSERT_EQ(out.size(), 200u * 8);
    for (std::size_t c = 0; c < 200; ++c)
        EXPECT_EQ(out[c * 8], static_cast<char>('a' + c % 26)) << c;
}

// A chunk that cannot be made, or output that cannot be written, stops
// every thread (none waits for a turn that never comes) and is thrown on;
// what went out is the chunks before it, in order.
TEST(OrderedChunks, TheFirstFailureStopsEveryThreadAndIsThrownOn) {
    for (const bool inOutput : {false, true}) {
        for (const unsigned threads : {1u, 2u, 4u}) {
            std::string out;
            EXPECT_THROW(formatChunksInOrder(
                             100, threads,
                             [&](std::size_t chunk, ChunkText& text) {
                                 if (!inOutput && chunk == 37) throw std::runtime_error("chunk");
                                 const std::string t = chunkText(chunk);
                                 text.assign(t.begin(), t.end());
                             },
                             [&](std::string_view bytes) {
                                 if (inOutput && bytes == chunkText(37))
                                     throw std::runtime_error("disk full");
                                 out += bytes;
                             }),
                         std::runtime_error)
                << threads << (inOutput ? " output" : " format");
            const std::string before = inOrder(37);
            EXPECT_EQ(before.compare(0, out.size(), out), 0) << out;
            if (inOutput) {
                EXPECT_EQ(out, before);
            }
        }
    }
}

}  // namespace
}  // namespace quintarel
