#pragma once
// Why a named file cannot be read, found before it is read, in words a user
// can act on: it is a folder, it is not there, it may not be read; and for a
// picture, that it has no extension or that its first bytes show another
// format than its extension names. The extension still decides how a file
// is read; these only say better why it cannot be.

#include <string>

namespace quintarel {

// Throws PlatformError when `fileName` is a folder or cannot be opened for reading.
void checkReadable(const std::string& fileName);

// A folder, a name without extension; for an extension a reader takes, as
// checkReadable, then a file whose signature is PNG, BMP, GIF, JPEG, WebP or
// TIFF where its extension is "bmp" or "png" and names another. Throws
// PlatformError.
void checkPictureFile(const std::string& fileName);

}  // namespace quintarel
