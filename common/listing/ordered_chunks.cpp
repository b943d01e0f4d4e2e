#include "ordered_chunks.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace quintarel {

void formatChunksInOrder(std::size_t chunks, unsigned threads, const FormatChunk& format,
                         const ChunkOutput& output) {
    if (threads < 1) threads = 1;
    std::mutex mutex;
    std::condition_variable turn;
    std::size_t next = 0;  // the chunk whose turn it is to go out
    bool failed = false;
    std::exception_ptr error;

    const auto work = [&](unsigned t) {
        ChunkText text;
        try {
            text.reserve(ChunkTextReserve);
            for (std::size_t chunk = t; chunk < chunks; chunk += threads) {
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
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failed) error = std::current_exception();
            failed = true;
            turn.notify_all();
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && t < chunks; ++t) helpers.emplace_back(work, t);
    work(0);
    for (auto& helper : helpers) helper.join();
    if (error) std::rethrow_exception(error);
}

}  // namespace quintarel
