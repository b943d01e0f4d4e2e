/*
 * Helpers the commands share. reportFailure writes one error line and returns status 1.
 * caughtMessage rethrows the exception being handled to turn it, by type, into a message in the
 * chosen language. refuseOutputOverInput finds outputs that already exist and matches their file
 * identities against the inputs'. loadReduced loads a picture and applies the reductions in order.
 * The last two functions format a pixel's place for messages.
 */
#include "command_support.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <ostream>

#include "cli_messages.h"
#include "file_identity.h"
#include "messages.h"
#include "native_path.h"
#include "picture_input.h"
#include "platform_error.h"

namespace quintarel::cli {

int reportFailure(std::ostream& err, std::string_view picture, std::string_view message) {
    err << "quintarel: " << picture << ": " << message << '\n';
    return 1;
}

std::string caughtMessage(messages::Language language) {
    try {
        // This rethrow needs an active exception; called outside a handler it ends the program.
        // std::bad_alloc is caught before std::exception because it derives from it.
        throw;
    } catch (const PlatformError& e) {
        return e.message(language);
    } catch (const std::bad_alloc&) {
        return std::string(messages::OutOfMemory.in(language));
    } catch (const std::exception& e) {
        return messages::format(messages::UnexpectedError.in(language), e.what());
    } catch (...) {
        return messages::format(messages::UnexpectedError.in(language), "?");
    }
}

int refuseOutputOverInput(std::ostream& err, const std::vector<std::string>& inputs,
                          const std::vector<std::string>& outputs, messages::Language language,
                          bool linksFailTheirPicture) {
    // The outputs first: into a fresh folder none is there, and no input
    // needs looking at. Outputs in a folder that is not there are not looked at.
    std::vector<std::pair<FileIdentity, const std::string*>> there;
    // Only the last folder found missing is remembered, so only outputs next to each other in that
    // folder skip the lookups.
    std::string missingFolder;
    for (const auto& output : outputs) {
        const std::string folder = utf8Name(nativePath(output).parent_path());
        // An empty folder means a bare name in the current directory, which is never skipped.
        if (!folder.empty() && folder == missingFolder) continue;
        if (const auto id = fileIdentity(output)) {
            there.emplace_back(*id, &output);
            continue;
        }
        // Not there, or a link to nothing: a link is never written through.
        std::error_code error;
        // The error_code overload does not throw; it is reached only when fileIdentity found
        // nothing at the path.
        if (!linksFailTheirPicture && std::filesystem::is_symlink(nativePath(output), error))
            return reportFailure(
                err, output, messages::format(messages::OutputDanglingLink.in(language), output));
        if (!folder.empty() && !fileIdentity(folder)) missingFolder = folder;
    }
    // When no output exists yet, none can be an input, so the inputs are not looked up.
    if (there.empty()) return 0;
    // emplace keeps the first name when two inputs are the same file, so that name is the one
    // reported.
    std::map<FileIdentity, const std::string*> read;
    for (const auto& input : inputs)
        if (const auto id = fileIdentity(input)) read.emplace(*id, &input);
    // Outputs are checked in their given order, and the first match decides the report.
    for (const auto& [id, output] : there)
        if (const auto it = read.find(id); it != read.end())
            return reportFailure(err, *it->second,
                                 messages::format(messages::OutputIsAnInput.in(language), *output));
    return 0;
}

std::vector<std::string> readFrom(const std::string& input) {
    // Standard input yields no files, so it never takes part in the identity check.
    if (input == "-") return {};
    return {input};
}

WorkingPicture loadReduced(const std::string& path, const std::vector<Reduction>& reductions,
                           AlphaRule transparentAs) {
    WorkingPicture picture = loadAnyPicture(path, transparentAs);
    // The size is taken once and passed to every reduction.
    const PictureSize size = takeSize(picture);
    for (const Reduction reduction : reductions) reduceColours(picture, size, reduction);
    return picture;
}

std::string overflowPlace(const CensusResult& census, messages::Language language) {
    return messages::format(
        messages::OverflowPlace.in(language),
        "x " + std::to_string(census.column) + ", y " + std::to_string(census.row));
}

std::string pixelPlaceAndColour(std::int32_t column, std::int32_t row, PixelColour colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    char hex[8];
    // The low byte is printed first as red: 0x0201FF becomes "#FF0102". Eight chars hold '#', six
    // digits and the terminator.
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return "(x " + std::to_string(column) + ", y " + std::to_string(row) + ", " + hex + ")";
}

}  // namespace quintarel::cli
