#pragma once
// The command line's words, parsed into one request.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "colour_word.h"

namespace quintarel::cli {

struct DirectRequest {
    ListingOptions options;
    std::optional<std::string> output;  // standard output when absent
    std::string picture;
};

struct ExportRequest {
    std::string picture;
    std::string output;
};

// --help, --version, or a usage error: text to print and the exit status.
struct Message {
    std::string text;
    int status;
};

using Request = std::variant<DirectRequest, ExportRequest, Message>;

Request parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace quintarel::cli
