#pragma once
// Calbrey's listing command on the loaded picture, as the window runs it and
// the page repeats it for an icon or a metafile (which the command line does
// not list): the check first (refused: nothing written, nothing changed),
// then `begin` (the window's "listing begins" row, the box emptied), which
// gives the sink, then the listing into it. An icon or a metafile throws
// PlatformError after the lines written before its pixels were wanted.

#include <functional>

#include "colour_word.h"
#include "line_sink.h"
#include "working_picture.h"

namespace quintarel::controls::calbrey {

enum class ListingCommand { Refused, Listed };

ListingCommand runListingCommand(const WorkingPicture& picture, const PictureSize& size,
                                 const ListingOptions& options,
                                 const std::function<LineSink&()>& begin);

}  // namespace quintarel::controls::calbrey
