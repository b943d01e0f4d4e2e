#pragma once
// Loading a picture file into the working picture: the kind is chosen by the
// file name's extension (picture_formats.h) before the file is opened.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "file_extension.h"
#include "working_picture.h"

namespace quintarel {

// The kind of an extension the windows read ("bmp", "ico", "emf" or "wmf", in
// any case); anything else has no kind.
std::optional<PictureKind> kindForExtension(std::string_view extension);

// Decodes file bytes as the given kind. Throws PlatformError with the
// system's load message.
WorkingPicture decodePicture(PictureKind kind, std::span<const std::uint8_t> bytes);

// Replaces `picture` with the file's picture; on any failure throws
// PlatformError and leaves `picture` as it was. The header is read and
// checked before anything else: a refused file costs its first few bytes,
// an accepted bitmap its pixel data, read in pieces.
void loadPicture(WorkingPicture& picture, const std::string& fileName);

}  // namespace quintarel
