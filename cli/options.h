#pragma once
// The command line's words, parsed into one request.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "colour_reduction.h"
#include "colour_word.h"
#include "messages.h"

namespace quintarel::cli {

struct DirectRequest {
    ListingOptions options;
    std::optional<std::string> output;  // standard output when absent
    std::string picture;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

struct IndexedRequest {
    ListingOptions options;
    std::vector<Reduction> reductions;  // applied in this order
    std::string addendText = "0";
    std::optional<std::string> palette;  // the picture whose census is fixed first
    std::optional<std::string> output;   // one picture only
    std::optional<std::string> outDir;   // NAME.txt, or NAME.rtf with `rtf`
    bool rtf = false;
    std::vector<std::string> pictures;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

struct ExportRequest {
    std::vector<Reduction> reductions;
    std::string picture;
    std::string output;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

// A listing read back into a picture: .bmp, or .png (which keeps transparency).
enum class PictureFormat { Bmp, Png };
struct DecodeRequest {
    std::string listing;  // "-" for standard input
    std::string output;
    PictureFormat format = PictureFormat::Bmp;
    bool transparent = false;  // sprite data's colour word 0 as a transparent pixel
    messages::Language language = messages::Language::Japanese;  // of the messages
};

struct InfoRequest {
    std::vector<std::string> pictures;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

// --help, --version, or a usage error: text to print and the exit status.
struct Message {
    std::string text;
    int status;
};

using Request =
    std::variant<DirectRequest, IndexedRequest, ExportRequest, InfoRequest, DecodeRequest, Message>;

// Usage errors and help are given in `language`, which the request carries on.
Request parseCommandLine(const std::vector<std::string>& arguments,
                         messages::Language language = messages::Language::Japanese);

}  // namespace quintarel::cli
