#pragma once
// An uncompressed BMP file read row by row from the top, without the whole
// picture in memory: rows stored bottom-up are read back to front by offset.

#include <memory>

#include "byte_source.h"
#include "row_source.h"
#include "transparent_as.h"

namespace quintarel {

// The rows of `file`, its headers read and checked as decodeBmp checks them
// (throwing what it throws); none (nullptr) for run-length data, which only
// the whole picture can take. The pixels are decodeBmp's.
std::unique_ptr<RowSource> openBmpRows(std::unique_ptr<ByteSource> file,
                                       AlphaRule transparentAs = TransparentAs::Stored);

}  // namespace quintarel
