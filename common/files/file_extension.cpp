#include "file_extension.h"

namespace quintarel {

std::string fileExtension(std::string_view fileName) {
    // Either separator ends a folder name, so a dot in a folder never counts.
    const auto slash = fileName.find_last_of("/\\");
    const std::string_view last =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot + 1));
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string lowerExtension(std::string_view fileName) {
    return lowerAscii(fileExtension(fileName));
}

}  // namespace quintarel
