#pragma once
// A PNG file decoded row by row through libpng: its signature and header
// checked before libpng or any pixel memory is used, every colour type and
// depth given as 8-bit red, green, blue and alpha, and each libpng fault
// turned into a message of the table.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "png_reader.h"

namespace quintarel::png {

class Decoder {
  public:
    // Reads up to the image data. The width and height are checked against
    // MaxPictureSide and MaxPicturePixels. Throws PlatformError as readPng does.
    explicit Decoder(ReadBytes read);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    std::size_t width() const;
    std::size_t height() const;
    bool interlaced() const;

    // The next row, width() * 4 bytes at `rgba`. Not interlaced only.
    void readRow(std::uint8_t* rgba);
    // Every row at once, rows[i] taking row i: for an interlaced picture.
    void readImage(std::uint8_t** rows);
    // Reads and checks the chunks after the image, up to IEND.
    void finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Four bytes of red, green, blue and alpha per pixel at `pixels` made into
// pixels as WorkingPicture holds them, in place: alpha is dropped, and where
// it is below the cut the pixel may read as white, black or clear instead.
void finishPixels(std::uint32_t* pixels, std::size_t count, AlphaRule transparentAs);

}  // namespace quintarel::png
