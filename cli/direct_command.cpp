/*
 * Runs the direct command. It gathers every output path, including a named map file, and refuses
 * outputs that would overwrite an input. It then builds two ways to list a picture: from a fully
 * loaded WorkingPicture, or streamed row by row through a RowSource. Both report a per-picture
 * failure as returned message text. A ShapedBatch is passed to runShapedBatch. It carries the
 * frame source, a listedForm transform that turns pixels into colour words, and the number base.
 * runShapedBatch then drives loading, listing and output.
 */
#include <new>
#include <ostream>

#include "cli_messages.h"
#include "colour_word.h"
#include "command_support.h"
#include "commands.h"
#include "direct_listing.h"
#include "direct_listing_text.h"
#include "messages.h"
#include "picture_batch.h"
#include "picture_input.h"
#include "platform_error.h"
#include "sprite_batch.h"

namespace quintarel::cli {

int runDirect(const DirectRequest& request, std::ostream& out, std::ostream& err) {
    std::vector<std::string> outputs = batchOutputFiles(request.pictures, request.outputs);
    // A map of "-" names no file of its own (it is written beside the tiles under the output
    // folder), so only a real map path joins the overlap check.
    if (request.shape.map && *request.shape.map != "-") outputs.push_back(*request.shape.map);
    if (refuseOutputOverInput(err, request.pictures, outputs, request.language,
                              request.outputs.outDir.has_value()))
        return 1;
    const auto load = [&](const std::string& picture) {
        return loadAnyPicture(picture, request.transparentAs);
    };
    const auto list = [&](const std::string& /*name*/, const WorkingPicture& picture,
                          const ListingTarget& target) -> std::optional<std::string> {
        // Icons and metafiles load but are never listed; the returned text becomes that picture's
        // reported outcome instead of an exception.
        if (picture.kind() == PictureKind::Icon || picture.kind() == PictureKind::Metafile)
            return std::string(messages::ShownNotListed.in(request.language));
        const PictureSize size = takeSize(picture);
        // A size the listing check rejects ends this picture with SizeFailure text, and nothing is
        // written to the target.
        if (checkDirectListing(size, request.options) == DirectCheck::Size)
            return std::string(messages::SizeFailure.text.in(request.language));
        writeDirectListingText(picture, size, request.options, target);
        return std::nullopt;
    };
    // Listed as its rows are read, where the file allows.
    const StreamedListing streamed{
        [&](const std::string& picture) { return openPictureRows(picture, request.transparentAs); },
        [&](const std::string& /*name*/, RowSource& rows,
            const ListingTarget& target) -> std::optional<std::string> {
            // The size is judged from the row source's header alone, before any pixel row is read.
            if (checkDirectListing({rows.width(), rows.height()}, request.options) ==
                DirectCheck::Size) {
                skipRows(rows, static_cast<std::size_t>(rows.height()));  // a damaged file says so
                return std::string(messages::SizeFailure.text.in(request.language));
            }
            writeDirectListingText(rows, request.options, target);
            return std::nullopt;
        }};
    // Two cells list alike when their colour words are alike.
    const auto listedForm = [&](WorkingPicture picture) {
        // The picture is taken by value, so the in-place rewrite leaves the caller's copy
        // untouched. Each 32-bit slot ends up holding a colour word, not a pixel.
        std::uint32_t* pixel = picture.pixelData();
        // Both sides are widened to size_t before multiplying, so a large width times height is
        // not computed in int.
        const std::size_t count =
            static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
        for (std::size_t i = 0; i < count; ++i)
            pixel[i] = makeColourWord(static_cast<PixelColour>(pixel[i]), request.options);
        return picture;
    };
    const ShapedBatch batch{
        request.pictures,
        request.outputs,
        request.shape,
        request.pictures,
        request.language,
        {openPictureFrames, request.transparentAs, [](WorkingPicture frame) { return frame; }},
        listedForm,
        request.options.hexadecimal};
    // The streamed listing is passed alongside load and list, so runShapedBatch can choose between
    // them.
    return runShapedBatch(batch, load, list, out, err, streamed);
}

}  // namespace quintarel::cli
