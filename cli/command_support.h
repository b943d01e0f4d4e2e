#pragma once
// What the commands share: how a failure is reported, and loading with the
// reductions a command asks for.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "colour_census.h"
#include "colour_reduction.h"
#include "messages.h"
#include "png_reader.h"
#include "working_picture.h"

namespace quintarel::cli {

// "quintarel: PICTURE: MESSAGE" on the error stream; returns exit status 1.
int reportFailure(std::ostream& err, std::string_view picture, std::string_view message);

// Called inside a catch block: the message, in `language`, of the error being
// handled. A platform error and running out of memory are the kinds every
// command reports for its picture; any other error is reported as unexpected,
// so that it fails that picture only.
std::string caughtMessage(messages::Language language);

// Refuses a run that would write over one of its own inputs (by device and
// inode, not by spelling): reports the input that the first such output
// leads to and returns 1. An output that is a symbolic link to nothing is
// refused too (reported under its own name) and left as it is, unless
// `linksFailTheirPicture`: a batch into a folder fails only the picture of
// such an output. Returns 0 when every output can be written.
int refuseOutputOverInput(std::ostream& err, const std::vector<std::string>& inputs,
                          const std::vector<std::string>& outputs, messages::Language language,
                          bool linksFailTheirPicture = false);

// The files a single input name reads: none for standard input's "-".
std::vector<std::string> readFrom(const std::string& input);

// Loads the picture (a PNG or standard input too) and applies the reductions in order. Throws
// PlatformError.
WorkingPicture loadReduced(const std::string& path, const std::vector<Reduction>& reductions,
                           AlphaRule transparentAs);

// "(x 3, y 0, #FF0102)": a pixel's place and colour as people write them.
std::string pixelPlaceAndColour(std::int32_t column, std::int32_t row, PixelColour colour);

// "(257th colour at x 3, y 0)": where a census overflowed.
std::string overflowPlace(const CensusResult& census, messages::Language language);

}  // namespace quintarel::cli
