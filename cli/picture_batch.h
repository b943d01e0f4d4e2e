#pragma once
// Running one listing command over its pictures: each picture's output name,
// the refusal of a second picture that would overwrite the first one's file,
// and the failures in the order given. With --out-dir the pictures are
// spread over all cores; files and messages are exactly those of a run that
// takes them one at a time.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "batch_outputs.h"
#include "messages.h"

namespace quintarel::cli {

// Lists one picture into `output` (standard output `out` when absent).
// Returns the failure text of a check, or throws PlatformError. It is called
// from several threads at once when the batch writes to a folder.
using ListOnePicture = std::function<std::optional<std::string>(
    const std::string& picture, const std::optional<std::string>& output, std::ostream& out)>;

// The file each picture writes, in order (none for standard output).
std::vector<std::string> batchOutputFiles(const std::vector<std::string>& pictures,
                                          const BatchOutputs& outputs);

// Returns the exit status: 1 when any picture failed, else 0.
int runPictureBatch(const std::vector<std::string>& pictures, const BatchOutputs& outputs,
                    messages::Language language, const ListOnePicture& listOne, std::ostream& out,
                    std::ostream& err);

}  // namespace quintarel::cli
