// Which reduction does a picture need? Its census after each of them.
#include <iomanip>
#include <optional>
#include <ostream>

#include "colour_census.h"
#include "command_support.h"
#include "commands.h"
#include "messages.h"
#include "picture_loader.h"
#include "platform_error.h"

namespace quintarel::cli {

namespace {

std::string_view kindName(PictureKind kind) {
    switch (kind) {
        case PictureKind::Bitmap:
            return "bitmap";
        case PictureKind::Icon:
            return "icon";
        case PictureKind::Metafile:
            return "metafile";
        case PictureKind::None:
            break;
    }
    return "nothing";
}

// The report itself is in English in every locale, like the listings.
std::string censusText(const WorkingPicture& loaded, std::optional<Reduction> reduction) {
    WorkingPicture picture = loaded;
    const PictureSize size = takeSize(picture);
    if (reduction) reduceColours(picture, size, *reduction);
    ColourTables tables;
    const CensusResult result = takeCensus(picture, size, tables);
    if (result.outcome == CensusOutcome::Overflow)
        return "over 256 " + overflowPlace(result, messages::Language::English);
    return std::to_string(tables.ColourCount);
}

}  // namespace

int runInfo(const InfoRequest& request, std::ostream& out, std::ostream& err) {
    int status = 0;
    for (const auto& path : request.pictures) {
        try {
            WorkingPicture picture;
            loadPicture(picture, path);
            out << path << ": " << kindName(picture.kind()) << ' ' << picture.width() << " x "
                << picture.height() << '\n';
            if (picture.kind() != PictureKind::Bitmap) {
                out << "  shown only: cannot be reduced or listed\n";
                continue;
            }
            struct Row {
                const char* name;
                std::optional<Reduction> reduction;
            };
            static const Row Rows[] = {{"none", std::nullopt},
                                       {"32768", Reduction::To32768},
                                       {"4096", Reduction::To4096},
                                       {"512", Reduction::To512},
                                       {"64", Reduction::To64}};
            out << "  colours after --reduce:\n";
            for (const auto& row : Rows)
                out << "    " << std::left << std::setw(10) << row.name
                    << censusText(picture, row.reduction) << '\n';
        } catch (const PlatformError& e) {
            status = reportFailure(err, path, e.message(request.language));
        }
    }
    return status;
}

}  // namespace quintarel::cli
