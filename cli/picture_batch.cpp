#include "picture_batch.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>

#include "cli_messages.h"
#include "command_support.h"
#include "deferred_commit.h"
#include "file_identity.h"
#include "in_order_lines.h"
#include "job_threads.h"
#include "native_path.h"
#include "platform_error.h"
#include "task_pool.h"

namespace quintarel::cli {

namespace {

// A folder as it really is, or as written where nothing of it is there yet.
std::filesystem::path realFolder(const std::filesystem::path& folder) {
    std::error_code error;
    auto real = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
    return error ? folder.lexically_normal() : real;
}

// An item's output key and, when it must not be written, its failure text.
struct OutputCheck {
    std::string key;
    std::optional<std::string> refusal;
};

OutputCheck checkOutput(const std::string& output, const std::filesystem::path& folder,
                        const std::vector<FileIdentity>& inputs, messages::Language language) {
    OutputCheck check{"name:" + utf8Name(folder / nativePath(output).filename()), {}};
    const NameLook look = lookAtName(output);
    if (!look.there) return check;
    const bool linked = look.link;
    if (!look.file) {
        // A link is never written through to a file it would make.
        check.refusal = messages::format(messages::OutputDanglingLink.in(language), output);
        return check;
    }
    const FileIdentity id = *look.file;
    if (std::find(inputs.begin(), inputs.end(), id) != inputs.end())
        check.refusal = messages::format(messages::OutputIsAnInput.in(language), output);
    if (look.names > 1)
        check.key = "id:" + std::to_string(id.device) + ":" + std::to_string(id.inode);
    else if (linked)
        check.key = "name:" + utf8Name(realFolder(nativePath(output)));  // the file it leads to
    return check;
}

// Every item's check, taken before anything is written.
std::vector<OutputCheck> checkOutputs(const std::vector<BatchItem>& items,
                                      const std::vector<std::string>& inputs,
                                      messages::Language language) {
    std::vector<FileIdentity> read;
    for (const auto& input : inputs)
        if (const auto id = fileIdentity(input)) read.push_back(*id);
    std::map<std::string, std::filesystem::path> folders;  // each folder looked at once
    std::vector<OutputCheck> checks;
    checks.reserve(items.size());
    for (const auto& item : items) {
        if (!item.output) {
            checks.emplace_back();
            continue;
        }
        const std::string folder = utf8Name(nativePath(*item.output).parent_path());
        auto [at, added] = folders.try_emplace(folder);
        if (added) at->second = realFolder(folder);
        checks.push_back(checkOutput(*item.output, at->second, read, language));
    }
    return checks;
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
               std::ostream& err, const std::vector<std::string>& inputs) {
    int status = 0;
    const std::vector<OutputCheck> checks =
        toFiles ? checkOutputs(items, inputs, language) : std::vector<OutputCheck>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& [name, output] = items[i];
        if (toFiles) {
            if (const auto& refusal = checks[i].refusal) {
                status = reportFailure(err, name, *refusal);
                continue;
            }
            if (const auto writer = written.writerOf(checks[i].key)) {
                status = reportFailure(err, name, wouldOverwrite(*output, *writer, language));
                continue;
            }
        }
        if (auto failure = listCaught(listOne, i, output, out, language)) {
            status = reportFailure(err, name, *failure);
            continue;
        }
        if (toFiles) written.add(checks[i].key, i, name);
    }
    return status;
}

// Pictures that share an output name form one task, in their order.
std::vector<std::vector<std::size_t>> tasksByOutput(const std::vector<OutputCheck>& checks) {
    std::vector<std::vector<std::size_t>> tasks;
    std::map<std::string_view, std::size_t> taskOf;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const auto [it, added] = taskOf.emplace(checks[i].key, tasks.size());
        if (added) tasks.emplace_back();
        tasks[it->second].push_back(i);
    }
    return tasks;
}

// Each task is taken in its order by one thread of the pool, so that the
// first picture written stops the later ones just as in a run in order.
// Distinct tasks write distinct files.
int runSpread(const std::vector<BatchItem>& items, messages::Language language,
              const ListOneItem& listOne, WrittenFiles& written, std::ostream& err,
              const std::vector<std::string>& inputs) {
    const std::vector<OutputCheck> checks = checkOutputs(items, inputs, language);
    const std::vector<std::vector<std::size_t>> tasks = tasksByOutput(checks);
    std::vector<char> wroteFor(items.size(), 0);  // the items whose file was written
    std::mutex mutex;
    std::exception_ptr unexpected;
    std::ostringstream nowhere;  // a folder batch never writes standard output
    InOrderLines lines(items.size(), err);
    // The files that replace others are synced a group at a time.
    SharedSync shared;

    const auto finish = [&](std::size_t i, const std::string& line, bool wrote) {
        if (wrote) wroteFor[i] = 1;
        lines.set(i, line);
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
    const auto runTask = [&](std::size_t t, unsigned /*worker*/) {
        // The name the task's file was written for, by an earlier run or here.
        std::optional<std::string> writer = written.writerOf(checks[tasks[t].front()].key);
        for (const std::size_t i : tasks[t]) {
            const auto& [name, output] = items[i];
            std::ostringstream line;
            bool wrote = false;
            try {
                // A picture alone on its file may leave that file's sync to
                // the group; a later picture of a task must know at once.
                DeferredCommit deferred(tasks[t].size() == 1 ? &shared : nullptr, committed(i));
                if (const auto& refusal = checks[i].refusal) {
                    reportFailure(line, name, *refusal);
                } else if (writer) {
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
    };
    // A file that replaces another waits for the disk (its group's sync, the
    // old file's blocks freed), so a few threads per core keep the cores busy
    // (measured: 2 to 16 threads on 2 cores differ little on new files, and
    // 8 or more do best over old ones). Few enough that large pictures, each
    // held whole with its listing, stay within memory.
    constexpr unsigned ThreadsPerCore = 4;
    runTasks(tasks.size(), jobThreads(tasks.size(), ~0u, ThreadsPerCore), runTask);
    shared.flush();
    const bool failed = lines.finish();
    if (unexpected) std::rethrow_exception(unexpected);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (wroteFor[i]) written.add(checks[i].key, i, items[i].name);
    return failed ? 1 : 0;
}

}  // namespace

std::optional<std::string> WrittenFiles::writerOf(const std::string& key) const {
    if (const auto it = files_.find(key); it != files_.end()) return it->second;
    return std::nullopt;
}

void WrittenFiles::add(const std::string& key, std::size_t /*item*/, const std::string& name) {
    files_[key] = name;
}

std::string outputNameKey(const std::string& output) {
    const std::filesystem::path path = nativePath(output);
    return "name:" + utf8Name(realFolder(path.parent_path()) / path.filename());
}

std::optional<std::string> outputFor(const std::string& picture, const BatchOutputs& outputs,
                                     std::string_view suffix) {
    if (!outputs.outDir) return outputs.output;
    const std::filesystem::path path = nativePath(picture);
    std::filesystem::path folder = nativePath(*outputs.outDir);
    if (outputs.keepFolders) folder /= path.parent_path();
    const std::string name = utf8Name(path.stem()) + std::string(suffix);
    return utf8Name(folder / nativePath(name + (outputs.rtf ? ".rtf" : ".txt")));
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
                  std::ostream& out, std::ostream& err, const std::vector<std::string>& inputs) {
    // An output's folder is made as its file is written (ListingOutput).
    if (!outputs.outDir || items.size() < 2)
        return runInOrder(items, outputs.outDir.has_value(), language, listOne, written, out, err,
                          inputs);
    return runSpread(items, language, listOne, written, err, inputs);
}

int runPictureBatch(const std::vector<std::string>& pictures, const BatchOutputs& outputs,
                    messages::Language language, const ListOnePicture& listOne, std::ostream& out,
                    std::ostream& err, const std::vector<std::string>& inputs) {
    std::vector<BatchItem> items;
    items.reserve(pictures.size());
    for (const auto& picture : pictures) items.push_back({picture, outputFor(picture, outputs)});
    WrittenFiles written;
    return runBatchItems(
        items, outputs, language,
        [&](std::size_t item, const std::optional<std::string>& output, std::ostream& to) {
            return listOne(pictures[item], output, to);
        },
        written, out, err, inputs);
}

}  // namespace quintarel::cli
