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
#include <system_error>
#include <thread>

#include "allowed_cores.h"
#include "cli_messages.h"
#include "command_support.h"
#include "deferred_commit.h"
#include "file_identity.h"
#include "platform_error.h"

namespace quintarel::cli {

namespace {

// What an output is compared by: the file it reaches when there is one
// (so that two names linked to one file count as one), else its name.
// Taken for every item before anything is written. An output in a folder
// that is not there reaches no file, so a fresh folder is looked at once.
std::vector<std::string> outputKeys(const std::vector<BatchItem>& items) {
    std::vector<std::string> keys;
    std::string missingFolder;
    for (const auto& item : items) {
        if (!item.output) {
            keys.emplace_back();
            continue;
        }
        const std::string& output = *item.output;
        const std::string folder = std::filesystem::path(output).parent_path().string();
        if (folder.empty() || folder != missingFolder) {
            if (const auto id = fileIdentity(output)) {
                keys.push_back(std::to_string(id->device) + ":" + std::to_string(id->inode));
                continue;
            }
            if (!folder.empty() && !fileIdentity(folder)) missingFolder = folder;
        }
        keys.push_back("name:" + output);
    }
    return keys;
}

// One picture's part: its failure text, or none when it was written.
std::optional<std::string> listCaught(const ListOneItem& listOne, std::size_t item,
                                      const std::optional<std::string>& output, std::ostream& out,
                                      messages::Language language) {
    try {
        return listOne(item, output, out);
    } catch (...) {
        return caughtMessage(language);
    }
}

std::string wouldOverwrite(const std::string& output, const std::string& writtenFor,
                           messages::Language language) {
    return messages::format(messages::WouldOverwrite.in(language), output) + " " +
           messages::format(messages::WrittenFor.in(language), writtenFor);
}

int runInOrder(const std::vector<BatchItem>& items, bool toFiles, messages::Language language,
               const ListOneItem& listOne, WrittenFiles& written, std::ostream& out,
               std::ostream& err) {
    int status = 0;
    const std::vector<std::string> keys = toFiles ? outputKeys(items) : std::vector<std::string>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& [name, output] = items[i];
        if (toFiles && written.contains(keys[i])) {
            status = reportFailure(err, name, wouldOverwrite(*output, written[keys[i]], language));
            continue;
        }
        if (auto failure = listCaught(listOne, i, output, out, language)) {
            status = reportFailure(err, name, *failure);
            continue;
        }
        if (toFiles) written[keys[i]] = name;
    }
    return status;
}

// Pictures that share an output name form one task, taken in their order by
// one thread, so that the first one written stops the later ones just as in
// a run in order. Distinct tasks write distinct files.
int runSpread(const std::vector<BatchItem>& items, messages::Language language,
              const ListOneItem& listOne, WrittenFiles& written, std::ostream& err) {
    const std::size_t count = items.size();
    const std::vector<std::string> keys = outputKeys(items);
    std::vector<std::vector<std::size_t>> tasks;
    {
        std::map<std::string, std::size_t> taskOf;
        for (std::size_t i = 0; i < count; ++i) {
            const auto [it, added] = taskOf.emplace(keys[i], tasks.size());
            if (added) tasks.emplace_back();
            tasks[it->second].push_back(i);
        }
    }
    std::vector<std::string> messages(count);  // each picture's line on the error stream
    std::vector<char> done(count, 0);
    std::vector<char> wroteFor(count, 0);  // the items whose file was written
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> nextTask{0};
    std::exception_ptr unexpected;
    std::ostringstream nowhere;  // a folder batch never writes standard output
    // The files that replace others are synced a group at a time.
    SharedSync shared;

    // Item i's outcome: its line on the error stream (empty when its file was written).
    const auto finish = [&](std::size_t i, std::string message, bool wrote) {
        const std::lock_guard lock(mutex);
        if (wrote) wroteFor[i] = 1;
        messages[i] = std::move(message);
        done[i] = 1;
        finished.notify_one();
    };
    // Item i's outcome once its group of replaced files is committed.
    const auto committed = [&](std::size_t i) {
        return [&, i](const std::exception_ptr& failure) {
            std::ostringstream line;
            if (failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (...) {
                    reportFailure(line, items[i].name, caughtMessage(language));
                }
            }
            finish(i, line.str(), !failure);
        };
    };
    const auto work = [&] {
        for (;;) {
            const std::size_t t = nextTask.fetch_add(1);
            if (t >= tasks.size()) return;
            // The name the task's file was written for, by an earlier run or here.
            std::optional<std::string> writer;
            if (const auto it = written.find(keys[tasks[t].front()]); it != written.end())
                writer = it->second;
            for (const std::size_t i : tasks[t]) {
                const auto& [name, output] = items[i];
                std::ostringstream line;
                bool wrote = false;
                try {
                    // A picture alone on its file may leave that file's sync to
                    // the group; a later picture of a task must know at once.
                    DeferredCommit deferred(tasks[t].size() == 1 ? &shared : nullptr, committed(i));
                    if (writer) {
                        reportFailure(line, name, wouldOverwrite(*output, *writer, language));
                    } else {
                        const auto failure = listCaught(listOne, i, output, nowhere, language);
                        if (deferred.taken()) continue;  // its outcome comes with its group
                        if (failure) {
                            reportFailure(line, name, *failure);
                        } else {
                            writer = name;
                            wrote = true;
                        }
                    }
                } catch (...) {
                    const std::lock_guard lock(mutex);
                    if (!unexpected) unexpected = std::current_exception();
                }
                finish(i, line.str(), wrote);
            }
        }
    };
    // A file that replaces another waits for the disk (its group's sync, the
    // old file's blocks freed), so a few threads per core keep the cores busy
    // (measured: 2 to 16 threads on 2 cores differ little on new files, and
    // 8 or more do best over old ones). Few enough that large pictures, each
    // held whole with its listing, stay within memory.
    const unsigned cores = allowedCores() * 4;
    const std::size_t threads = std::min<std::size_t>(cores, tasks.size());

    // The messages go out in the order of the pictures, as soon as each is known.
    int status = 0;
    std::thread reporter;
    try {
        reporter = std::thread([&] {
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
    } catch (const std::system_error&) {  // no thread at all: nothing has started yet
        return runInOrder(items, true, language, listOne, written, nowhere, err);
    }
    std::vector<std::thread> pool;
    try {
        for (std::size_t n = 1; n < threads; ++n) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads share the same tasks.
    }
    work();
    for (auto& thread : pool) thread.join();
    shared.flush();
    reporter.join();
    if (unexpected) std::rethrow_exception(unexpected);
    for (std::size_t i = 0; i < count; ++i)
        if (wroteFor[i]) written[keys[i]] = items[i].name;
    return status;
}

}  // namespace

std::optional<std::string> outputFor(const std::string& picture, const BatchOutputs& outputs,
                                     std::string_view suffix) {
    if (!outputs.outDir) return outputs.output;
    const std::filesystem::path path(picture);
    std::filesystem::path folder(*outputs.outDir);
    if (outputs.keepFolders) folder /= path.parent_path();
    const std::string name = path.stem().string() + std::string(suffix);
    return (folder / (name + (outputs.rtf ? ".rtf" : ".txt"))).string();
}

std::vector<std::string> batchOutputFiles(const std::vector<std::string>& pictures,
                                          const BatchOutputs& outputs) {
    std::vector<std::string> files;
    for (const auto& picture : pictures)
        if (auto output = outputFor(picture, outputs)) files.push_back(std::move(*output));
    return files;
}

int runBatchItems(const std::vector<BatchItem>& items, const BatchOutputs& outputs,
                  messages::Language language, const ListOneItem& listOne, WrittenFiles& written,
                  std::ostream& out, std::ostream& err) {
    // An output's folder is made as its file is written (ListingOutput).
    if (!outputs.outDir || items.size() < 2)
        return runInOrder(items, outputs.outDir.has_value(), language, listOne, written, out, err);
    return runSpread(items, language, listOne, written, err);
}

int runPictureBatch(const std::vector<std::string>& pictures, const BatchOutputs& outputs,
                    messages::Language language, const ListOnePicture& listOne, std::ostream& out,
                    std::ostream& err) {
    std::vector<BatchItem> items;
    items.reserve(pictures.size());
    for (const auto& picture : pictures) items.push_back({picture, outputFor(picture, outputs)});
    WrittenFiles written;
    return runBatchItems(
        items, outputs, language,
        [&](std::size_t item, const std::optional<std::string>& output, std::ostream& to) {
            return listOne(pictures[item], output, to);
        },
        written, out, err);
}

}  // namespace quintarel::cli
