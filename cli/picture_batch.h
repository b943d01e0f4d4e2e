#pragma once
// Running one listing command over its pictures: each picture's output name,
// the refusal of a second picture that would overwrite the first one's file,
// and the failures in the order given. With --out-dir the pictures are
// spread over all cores; files and messages are exactly those of a run that
// takes them one at a time.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_outputs.h"
#include "messages.h"

namespace quintarel::cli {

// Lists one picture into `output` (standard output `out` when absent).
// Returns the failure text of a check, or throws PlatformError. It is called
// from several threads at once when the batch writes to a folder.
using ListOnePicture = std::function<std::optional<std::string>(
    const std::string& picture, const std::optional<std::string>& output, std::ostream& out)>;

// One item of a batch: the name its messages give and the file it writes
// (none for standard output).
struct BatchItem {
    std::string name;
    std::optional<std::string> output;
};

// Lists item `item` into `output`, as ListOnePicture does.
using ListOneItem = std::function<std::optional<std::string>(
    std::size_t item, const std::optional<std::string>& output, std::ostream& out)>;

// The files a run has written, each by its output's key, and the name of
// the item each was written for. A batch in windows (a sheet's cells) may
// keep them more compactly.
class WrittenFiles {
  public:
    virtual ~WrittenFiles() = default;
    // The name the file of `key` was written for; none when it was not written.
    virtual std::optional<std::string> writerOf(const std::string& key) const;
    // Item `item` of the batch running, named `name`, wrote the file of `key`.
    virtual void add(const std::string& key, std::size_t item, const std::string& name);

  private:
    std::map<std::string, std::string> files_;
};

// What two outputs that reach one file are compared by: the name as its
// folder really is (links, "." and ".." resolved), or for a file of several
// hard links its device and inode. This is the key of a name that leads to
// no file, or to a file of one link reached by no symbolic link.
std::string outputNameKey(const std::string& output);

// The file a picture writes: with a folder DIR/NAME`suffix`.txt (.rtf), and
// with keepFolders DIR/PATH/NAME`suffix`.txt; else the one output, if any.
std::optional<std::string> outputFor(const std::string& picture, const BatchOutputs& outputs,
                                     std::string_view suffix = {});

// The file each picture writes, in order (none for standard output).
std::vector<std::string> batchOutputFiles(const std::vector<std::string>& pictures,
                                          const BatchOutputs& outputs);

// Runs items as runPictureBatch runs pictures. An item whose file is among
// `written` already is refused like a second picture of the same name; the
// files written are added to it.
int runBatchItems(const std::vector<BatchItem>& items, const BatchOutputs& outputs,
                  messages::Language language, const ListOneItem& listOne, WrittenFiles& written,
                  std::ostream& out, std::ostream& err,
                  const std::vector<std::string>& inputs = {});

// Returns the exit status: 1 when any picture failed, else 0. A picture
// whose file cannot be written fails alone (its output refused by
// when it is one of `inputs` or a symbolic link to nothing, or its file's
// own failure); the others are
// written.
int runPictureBatch(const std::vector<std::string>& pictures, const BatchOutputs& outputs,
                    messages::Language language, const ListOnePicture& listOne, std::ostream& out,
                    std::ostream& err, const std::vector<std::string>& inputs = {});

}  // namespace quintarel::cli
