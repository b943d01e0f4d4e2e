#include "ordered_chunks.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "task_pool.h"

namespace quintarel {

void formatChunksInOrder(std::size_t chunks, unsigned threads, const FormatChunk& format,
                         const ChunkOutput& output) {
    std::mutex mutex;
    std::condition_variable turn;
    std::size_t next = 0;  // the chunk whose turn it is to go out
    bool failed = false;
    std::vector<ChunkText> texts(std::max(threads, 1u));  // each worker's own

    runTasks(chunks, threads, [&](std::size_t chunk, unsigned worker) {
        ChunkText& text = texts[worker];
        try {
            if (text.capacity() == 0) text.reserve(ChunkTextReserve);
            format(chunk, text);
            {
                std::unique_lock lock(mutex);
                turn.wait(lock, [&] { return next == chunk || failed; });
                if (failed) return;
            }
            output(std::string_view(text.data(), text.size()));
            const std::lock_guard lock(mutex);
            ++next;
            turn.notify_all();
        } catch (...) {
            // The workers waiting for this chunk's turn stop; the pool throws it on.
            const std::lock_guard lock(mutex);
            failed = true;
            turn.notify_all();
            throw;
        }
    });
}

}  // namespace quintarel
