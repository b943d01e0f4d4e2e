#pragma once
// Velorin's listing: a size line, the colour table as colour words, then
// every pixel as its slot number plus the addend. The checks come first;
// the window shows their failures before it touches anything.

#include <cstdint>
#include <string_view>

#include "colour_census.h"
#include "colour_word.h"
#include "line_sink.h"
#include "messages.h"
#include "working_picture.h"

namespace quintarel {

// What the listing reads from the window besides the working values.
struct IndexedListingInput {
    ListingOptions options;
    std::string_view addendText;  // the addend field, exactly as typed
    std::string_view countText;   // written into the size line: the count label's caption
    bool fixedTableInUse = false;
};

enum class IndexedCheck { Ok, Size, Addend };

// In this order: the sprite width, the addend (PlatformError when its text
// is not an integer; more than 256 with ColourCount is a failure), then,
// with the fixed table in use, the fixed colours are copied into
// ColourTable and the usable slots after them set to 0. A failure changes
// nothing. A check that passed hands the parsed addend on to the listing.
struct IndexedCheckResult {
    IndexedCheck outcome = IndexedCheck::Ok;
    std::int32_t addend = 0;  // the addend field's value; set when the outcome is Ok
};
IndexedCheckResult checkIndexedListing(const PictureSize& size, const IndexedListingInput& input,
                                       ColourTables& tables);

// The same, and the addend also fails when it would take a pixel number past
// 255 in the table the pixels are numbered against (the fixed table when it
// is in use, which may hold more colours than the census found): every
// pixel number then fits its two digits. The window's check.
IndexedCheckResult checkIndexedListing(const WorkingPicture& picture, const PictureSize& size,
                                       const IndexedListingInput& input, ColourTables& tables);

enum class IndexedOutcome { Ok, NotInFixedTable };

struct IndexedListingResult {
    IndexedOutcome outcome = IndexedOutcome::Ok;
    // On NotInFixedTable, the first pixel whose colour no usable slot holds.
    std::int32_t column = -1;
    std::int32_t row = -1;
    PixelColour colour = 0;
};

// Writes the listing into the sink (which the window has emptied), after
// checks that passed (`passed` is what they returned). A pixel whose colour
// is in none of slots 1 to 256 stops it with the lines so far left in the
// sink. Throws PlatformError for an icon or metafile at its first pixel, or
// when the sink is full.
IndexedListingResult writeIndexedListing(const WorkingPicture& picture, const PictureSize& size,
                                         const IndexedListingInput& input,
                                         const IndexedCheckResult& passed,
                                         const ColourTables& tables, LineSink& sink);

// Lines 1 to 3, the colour table's lines and "Rem BMP Data": all the
// listing writes before the pixels.
void writeIndexedHead(const PictureSize& size, const IndexedListingInput& input,
                      const ColourTables& tables, LineSink& sink);

// The message box for each failure the window reports itself.
messages::BoxText failureBox(IndexedCheck failure);
messages::BoxText failureBox(IndexedOutcome failure);

}  // namespace quintarel
