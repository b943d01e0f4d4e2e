#include "picture_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

#include "command_support.h"
#include "file_identity.h"
#include "platform_error.h"

namespace quintarel::cli {

namespace {

std::optional<std::string> outputFor(const std::string& picture, const BatchOutputs& outputs) {
    if (!outputs.outDir) return outputs.output;
    const std::string name = std::filesystem::path(picture).stem().string();
    return (std::filesystem::path(*outputs.outDir) / (name + (outputs.rtf ? ".rtf" : ".txt")))
        .string();
}

// What an output is compared by: the file it reaches when there is one
// (so that two names linked to one file count as one), else its name.
std::string outputKey(const std::string& output) {
    if (const auto id = fileIdentity(output))
        return std::to_string(id->device) + ":" + std::to_string(id->inode);
    return "name:" + output;
}

// One picture's part: its failure text, or none when it was written.
std::optional<std::string> listCaught(const ListOnePicture& listOne, const std::string& picture,
                                      const std::optional<std::string>& output, std::ostream& out,
                                      messages::Language language) {
    try {
        return listOne(picture, output, out);
    } catch (...) {
        return caughtMessage(language);
    }
}

std::string wouldOverwrite(const std::string& output, const std::string& writtenFor,
                           messages::Language language) {
    return messages::format(messages::WouldOverwrite.in(language), output) + " " +
           messages::format(messages::WrittenFor.in(language), writtenFor);
}

int runInOrder(const std::vector<std::string>& pictures, const BatchOutputs& outputs,
               messages::Language language, const ListOnePicture& listOne, std::ostream& out,
               std::ostream& err) {
    int status = 0;
    std::map<std::string, std::string> written;    // output's key -> the picture it came from
    std::vector<std::optional<std::string>> keys;  // taken before anything is written
    for (const auto& picture : pictures) {
        const auto output = outputFor(picture, outputs);
        keys.push_back(output ? std::optional(outputKey(*output)) : std::nullopt);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string& picture = pictures[i];
        const auto output = outputFor(picture, outputs);
        if (outputs.outDir && written.contains(*keys[i])) {
            status =
                reportFailure(err, picture, wouldOverwrite(*output, written[*keys[i]], language));
            continue;
        }
        if (auto failure = listCaught(listOne, picture, output, out, language)) {
            status = reportFailure(err, picture, *failure);
            continue;
        }
        if (output) written[*keys[i]] = picture;
    }
    return status;
}

// Pictures that share an output name form one task, taken in their order by
// one thread, so that the first one written stops the later ones just as in
// a run in order. Distinct tasks write distinct files.
int runSpread(const std::vector<std::string>& pictures, const BatchOutputs& outputs,
              messages::Language language, const ListOnePicture& listOne, std::ostream& err) {
    const std::size_t count = pictures.size();
    std::vector<std::string> names(count);
    std::vector<std::vector<std::size_t>> tasks;
    {
        std::map<std::string, std::size_t> taskOf;
        for (std::size_t i = 0; i < count; ++i) {
            names[i] = *outputFor(pictures[i], outputs);
            const auto [it, added] = taskOf.emplace(outputKey(names[i]), tasks.size());
            if (added) tasks.emplace_back();
            tasks[it->second].push_back(i);
        }
    }
    std::vector<std::string> messages(count);  // each picture's line on the error stream
    std::vector<char> done(count, 0);
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> nextTask{0};
    std::exception_ptr unexpected;
    std::ostringstream nowhere;  // a folder batch never writes standard output

    const auto work = [&] {
        for (;;) {
            const std::size_t t = nextTask.fetch_add(1);
            if (t >= tasks.size()) return;
            std::optional<std::size_t> writer;  // the picture of this task that was written
            for (const std::size_t i : tasks[t]) {
                std::ostringstream line;
                try {
                    if (writer) {
                        reportFailure(line, pictures[i],
                                      wouldOverwrite(names[i], pictures[*writer], language));
                    } else if (auto failure =
                                   listCaught(listOne, pictures[i], names[i], nowhere, language)) {
                        reportFailure(line, pictures[i], *failure);
                    } else {
                        writer = i;
                    }
                } catch (...) {
                    const std::lock_guard lock(mutex);
                    if (!unexpected) unexpected = std::current_exception();
                }
                const std::lock_guard lock(mutex);
                messages[i] = line.str();
                done[i] = 1;
                finished.notify_one();
            }
        }
    };
    // Every file is synced before it replaces its target: most of a small
    // picture's time is spent waiting for the disk, not on a core, so a few
    // threads per core keep the cores busy. Few enough that large pictures,
    // each held whole with its listing, stay within memory.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency()) * 4;
    const std::size_t threads = std::min<std::size_t>(cores, tasks.size());
    std::vector<std::thread> pool;
    for (std::size_t n = 1; n < threads; ++n) pool.emplace_back(work);

    // The messages go out in the order of the pictures, as soon as each is known.
    int status = 0;
    std::thread reporter([&] {
        for (std::size_t i = 0; i < count; ++i) {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return done[i] != 0; });
            const std::string message = std::move(messages[i]);
            lock.unlock();
            if (!message.empty()) {
                err << message;
                status = 1;
            }
        }
    });
    work();
    for (auto& thread : pool) thread.join();
    reporter.join();
    if (unexpected) std::rethrow_exception(unexpected);
    return status;
}

}  // namespace

std::vector<std::string> batchOutputFiles(const std::vector<std::string>& pictures,
                                          const BatchOutputs& outputs) {
    std::vector<std::string> files;
    for (const auto& picture : pictures)
        if (auto output = outputFor(picture, outputs)) files.push_back(std::move(*output));
    return files;
}

int runPictureBatch(const std::vector<std::string>& pictures, const BatchOutputs& outputs,
                    messages::Language language, const ListOnePicture& listOne, std::ostream& out,
                    std::ostream& err) {
    if (!outputs.outDir || pictures.size() < 2)
        return runInOrder(pictures, outputs, language, listOne, out, err);
    return runSpread(pictures, outputs, language, listOne, err);
}

}  // namespace quintarel::cli
