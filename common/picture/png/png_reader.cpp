#include "png_reader.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bmp_layout.h"
#include "large_buffer.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {

namespace {

// The signature and the IHDR chunk: length, type, 13 bytes of data, CRC.
constexpr std::size_t HeaderBytes = 8 + 4 + 4 + 13 + 4;
// Ancillary chunks (text, profiles) are never needed whole: a hostile file
// cannot make libpng hold more than this for one, nor keep many of them.
constexpr png_alloc_size_t ChunkMallocMax = png_alloc_size_t{8} << 20;
constexpr png_uint_32 ChunkCacheMax = 128;

// Shared with libpng's callbacks. Plain data only: libpng leaves its frames
// by longjmp, which runs no destructors.
struct Context {
    const ReadBytes* read;
    const std::uint8_t* header;  // read already, handed to libpng first
    std::size_t headerLeft;
    bool truncated;
    bool sourceFailed;
    bool inHeader;  // before the image data
    char error[160];
};

void onError(png_structp png, png_const_charp message) {
    auto* context = static_cast<Context*>(png_get_error_ptr(png));
    std::snprintf(context->error, sizeof context->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // ancillary trouble changes nothing

void onRead(png_structp png, png_bytep data, png_size_t size) {
    auto* context = static_cast<Context*>(png_get_io_ptr(png));
    const std::size_t fromHeader = std::min(size, context->headerLeft);
    std::memcpy(data, context->header, fromHeader);
    context->header += fromHeader;
    context->headerLeft -= fromHeader;
    std::size_t got = fromHeader;
    if (got < size) {
        try {
            got += (*context->read)(data + got, size - got);
        } catch (...) {
            context->sourceFailed = true;
        }
    }
    // Leave the catch block before libpng leaves by longjmp.
    if (context->sourceFailed) png_error(png, "read error");
    if (got < size) {
        context->truncated = true;
        png_error(png, "file cut short");
    }
}

// The setjmp frames: each holds only plain data and returns false after a
// libpng error, whose text is then in the context.

bool readInfo(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}

// Every colour type and depth becomes 8-bit red, green, blue, alpha.
bool setUpRows(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);  // the high byte, no rounding
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readImage(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

bool readRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, row, nullptr);
    return true;
}

bool readEnd(png_structp png) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_end(png, nullptr);  // the chunks after the image, up to IEND, are checked too
    return true;
}

std::uint32_t bigEndian32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

struct Header {
    std::int64_t width;
    std::int64_t height;
};

// The signature and IHDR, checked before libpng or any pixel memory is used.
Header checkHeader(const std::uint8_t* bytes, std::size_t got) {
    if (std::memcmp(bytes, PngSignature, std::min(got, sizeof PngSignature)) != 0)
        throw PlatformError(messages::PngSignatureError);
    if (got < HeaderBytes) throw PlatformError(messages::PngTruncated);
    if (bigEndian32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        throw PlatformError(messages::PngHeaderError, "IHDR must come first, 13 bytes long");
    const Header header{bigEndian32(bytes + 16), bigEndian32(bytes + 20)};
    if (header.width == 0 || header.height == 0 || header.width > 0x7FFFFFFF ||
        header.height > 0x7FFFFFFF)
        throw PlatformError(messages::PngHeaderError, "width or height out of range");
    if (header.width > bmp::MaxBitmapSide || header.height > bmp::MaxBitmapSide ||
        header.width * header.height > bmp::MaxBitmapPixels)
        throw PlatformError(messages::PngTooLarge,
                            std::to_string(header.width) + " x " + std::to_string(header.height));
    return header;
}

[[noreturn]] void fail(const Context& context) {
    if (context.sourceFailed) throw PlatformError(messages::StreamReadError);
    if (context.truncated) throw PlatformError(messages::PngTruncated);
    const std::string text = context.error;
    const auto crc = text.find(": CRC error");
    if (crc != std::string::npos) throw PlatformError(messages::PngCrcError, text.substr(0, crc));
    if (context.inHeader && text.find("IHDR") != std::string::npos)
        throw PlatformError(messages::PngHeaderError, text);
    throw PlatformError(messages::InvalidPng, text);
}

class ReadStruct {
  public:
    explicit ReadStruct(Context& context) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, onError, onWarning);
        if (png_) info_ = png_create_info_struct(png_);
        if (!png_ || !info_) throw PlatformError(messages::InvalidPng, "out of memory");
    }
    ~ReadStruct() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Alpha is dropped; where it is 0 the pixel may read as white or black instead.
void finishPixels(PixelBuffer& pixels, TransparentAs transparentAs) {
    const std::uint32_t replacement = transparentAs == TransparentAs::White ? 0xFFFFFFu : 0u;
    auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
    for (std::size_t i = 0; i < pixels.size(); ++i, bytes += 4) {
        // Each pixel's four bytes are read before the same four are written.
        const std::uint32_t colour =
            bytes[0] | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16;
        pixels[i] =
            (bytes[3] == 0 && transparentAs != TransparentAs::Stored) ? replacement : colour;
    }
}

}  // namespace

WorkingPicture readPng(const ReadBytes& read, TransparentAs transparentAs) {
    std::uint8_t header[HeaderBytes];
    std::size_t got = 0;
    while (got < HeaderBytes) {
        const std::size_t more = read(header + got, HeaderBytes - got);
        if (more == 0) break;
        got += more;
    }
    const Header size = checkHeader(header, got);

    Context context{&read, header, HeaderBytes, false, false, true, {}};
    ReadStruct reader(context);
    png_structp png = reader.png();
    png_set_read_fn(png, &context, onRead);
    png_set_user_limits(png, static_cast<png_uint_32>(bmp::MaxBitmapSide),
                        static_cast<png_uint_32>(bmp::MaxBitmapSide));
    png_set_chunk_malloc_max(png, ChunkMallocMax);
    png_set_chunk_cache_max(png, ChunkCacheMax);
    if (!readInfo(png, reader.info()) || !setUpRows(png, reader.info())) fail(context);
    context.inHeader = false;
    const auto width = static_cast<std::size_t>(size.width);
    const auto height = static_cast<std::size_t>(size.height);
    if (png_get_rowbytes(png, reader.info()) != width * 4)
        throw PlatformError(messages::InvalidPng, "unexpected row layout");

    // Rows are decoded straight into the pixels, four bytes each. Memory is
    // only reserved up front; a file that claims a large picture and ends
    // early takes no more than the rows it held. Interlaced pictures need
    // every row from the first pass on.
    PixelBuffer pixels;
    reserveLarge(pixels, width * height);
    const auto rowAt = [&](std::size_t row) {
        return reinterpret_cast<png_bytep>(pixels.data() + row * width);
    };
    if (png_get_interlace_type(png, reader.info()) == PNG_INTERLACE_NONE) {
        for (std::size_t row = 0; row < height; ++row) {
            pixels.resize(pixels.size() + width);
            if (!readRow(png, rowAt(row))) fail(context);
        }
    } else {
        pixels.resize(width * height);
        std::vector<png_bytep> rows(height);
        for (std::size_t row = 0; row < height; ++row) rows[row] = rowAt(row);
        if (!readImage(png, rows.data())) fail(context);
    }
    if (!readEnd(png)) fail(context);
    finishPixels(pixels, transparentAs);
    return WorkingPicture::bitmap(static_cast<std::int32_t>(width),
                                  static_cast<std::int32_t>(height), std::move(pixels));
}

WorkingPicture decodePng(std::span<const std::uint8_t> file, TransparentAs transparentAs) {
    std::size_t at = 0;
    const ReadBytes fromMemory = [&](std::uint8_t* into, std::size_t size) {
        const std::size_t count = std::min(size, file.size() - at);
        if (count) std::memcpy(into, file.data() + at, count);
        at += count;
        return count;
    };
    return readPng(fromMemory, transparentAs);
}

}  // namespace quintarel
