#pragma once
// What quintarel reads as a picture: everything the windows load, PNG files
// as well, and standard input, whose kind is told by its first bytes.

#include <iosfwd>
#include <memory>
#include <string>

#include "picture_frames.h"
#include "png_reader.h"
#include "row_source.h"
#include "working_picture.h"

namespace quintarel {

// "-" is standard input. A name ending ".png" (any case) is read as PNG;
// any other goes to loadPicture, a bitmap with its alpha (if it carries one)
// read as `transparentAs` says. Throws PlatformError.
WorkingPicture loadAnyPicture(const std::string& fileName,
                              AlphaRule transparentAs = TransparentAs::Stored);

// A bitmap ("BM") or PNG (its signature) from a stream, alpha read as for
// files; anything else throws
// PlatformError(UnknownPicture).
WorkingPicture readPictureStream(std::istream& in, AlphaRule transparentAs);

// The frames of a picture file that may hold several (GIF, animated PNG), checked as
// loadAnyPicture checks the file; none (nullptr) for a kind that holds one
// picture, and for standard input. loadAnyPicture gives the first frame.
std::unique_ptr<FrameSource> openPictureFrames(const std::string& fileName);
// Whether a file of this name may hold several frames, by its extension
// alone: the file is not looked at.
bool mayHoldFrames(const std::string& fileName);

// The rows of a picture file that can be read once from the top without
// holding it whole: an uncompressed bitmap or a PNG that is not interlaced,
// checked and failing as loadAnyPicture would. None (nullptr) for anything
// else (standard input, run-length data, interlaced PNG, icons, metafiles),
// which loadAnyPicture takes.
std::unique_ptr<RowSource> openPictureRows(const std::string& fileName,
                                           AlphaRule transparentAs = TransparentAs::Stored);

}  // namespace quintarel
