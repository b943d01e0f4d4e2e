#pragma once
// Output made in chunks on several threads and passed on in order: each
// thread takes the next chunk not yet taken (the task pool), formats it into
// its own buffer, and hands it on only after the one before it. The bytes
// are those one thread would give.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "large_buffer.h"

namespace quintarel {

// A thread's chunk buffer. Its memory is at least one huge page: written
// from such memory, the kernel copies a listing into a file a third faster
// than from ordinary pages (34 MB: 5.3 against 3.5 ms).
using ChunkText = std::vector<char, LargeAllocator<char>>;
inline constexpr std::size_t ChunkTextReserve = HugePageBytes;

// `out` holds what the thread's last chunk left there (nothing at first):
// the formatter sets its size, so that a buffer resized to what it had is
// not filled again before it is written.
using FormatChunk = std::function<void(std::size_t chunk, ChunkText& out)>;
using ChunkOutput = std::function<void(std::string_view)>;

// The calling thread is one of the `threads`. The first exception of any
// thread stops the others and is thrown on.
void formatChunksInOrder(std::size_t chunks, unsigned threads, const FormatChunk& format,
                         const ChunkOutput& output);

}  // namespace quintarel
