#pragma once
// A PNG read row by row from the top, without the whole picture in memory.

#include <memory>

#include "png_reader.h"
#include "row_source.h"

namespace quintarel {

// The rows of the PNG that `read` gives, its header read and checked as
// readPng checks it (throwing what it throws); none (nullptr) for an
// interlaced picture, whose rows come only all together. The pixels are
// readPng's, and the chunks after the image are checked once the last row
// is read.
std::unique_ptr<RowSource> openPngRows(ReadBytes read,
                                       AlphaRule transparentAs = TransparentAs::Stored);

}  // namespace quintarel
