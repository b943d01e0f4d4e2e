#include "png_writer.h"

#include <png.h>

#include <exception>
#include <string>

#include "large_buffer.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {

namespace {

constexpr std::size_t PieceBytes = std::size_t{1} << 20;

// Shared with libpng's callbacks, which leave by longjmp: nothing in them
// needs destroying when they do.
struct Output {
    const std::function<void(std::string_view)>* write;
    std::exception_ptr failure;  // what `write` threw, thrown again once libpng is left
};

void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* output = static_cast<Output*>(png_get_io_ptr(png));
    try {
        (*output->write)({reinterpret_cast<const char*>(data), size});
    } catch (...) {
        output->failure = std::current_exception();
    }
    if (output->failure) png_error(png, "write failed");  // outside the catch block
}

void onFlush(png_structp) {}

// From this many pixels on, compression is fast rather than thorough.
constexpr std::size_t FastCompressionPixels = std::size_t{1} << 20;

struct Layout {
    const std::uint32_t* pixels;
    png_uint_32 width;
    png_uint_32 height;
    bool withAlpha;
    std::uint32_t transparent;
};

// The setjmp frame: plain data only. `row` has room for one row of RGBA.
bool writeRows(png_structp png, png_infop info, const Layout& layout, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, layout.width, layout.height, 8,
                 layout.withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A large picture (a sheet, a screenshot) is compressed fast: on a
    // 4096 x 4096 picture of 256 colours, zlib's level 1 over unfiltered rows
    // took a quarter of the time of the defaults (level 6, every filter tried
    // a row, filtered strategy) for a file half the size; Sub alone, or Sub
    // and Up, took longer for larger files. A small picture keeps the
    // defaults, whose time nobody sees and whose files are smallest there.
    if (static_cast<std::size_t>(layout.width) * layout.height >= FastCompressionPixels) {
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, 0);  // Z_DEFAULT_STRATEGY
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < layout.height; ++y) {
        const std::uint32_t* source = layout.pixels + static_cast<std::size_t>(y) * layout.width;
        png_bytep out = row;
        for (png_uint_32 x = 0; x < layout.width; ++x) {
            const std::uint32_t p = source[x] & 0xFFFFFFu;  // 0x00BBGGRR
            *out++ = static_cast<png_byte>(p);
            *out++ = static_cast<png_byte>(p >> 8);
            *out++ = static_cast<png_byte>(p >> 16);
            if (layout.withAlpha) *out++ = source[x] == layout.transparent ? 0 : 255;
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

class WriteStruct {
  public:
    WriteStruct() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
        if (png_) info_ = png_create_info_struct(png_);
        if (!png_ || !info_) throw PlatformError(messages::StreamWriteError);
    }
    ~WriteStruct() { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }
    WriteStruct(const WriteStruct&) = delete;
    WriteStruct& operator=(const WriteStruct&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

void writePng(const WorkingPicture& picture, std::optional<PixelColour> transparent,
              const std::function<void(std::string_view bytes)>& write) {
    if (picture.kind() != PictureKind::Bitmap) throw PlatformError(messages::NotABitmap);
    if (picture.width() == 0 || picture.height() == 0) throw PlatformError(messages::InvalidPng);
    const Layout layout{picture.pixelData(), static_cast<png_uint_32>(picture.width()),
                        static_cast<png_uint_32>(picture.height()), transparent.has_value(),
                        transparent ? storedPixel(*transparent) : 0};
    std::vector<png_byte> row(static_cast<std::size_t>(layout.width) * 4);
    // libpng hands out its compressed bytes a few kilobytes at a time:
    // they are gathered into pieces of about a megabyte before `write`.
    std::string piece;
    piece.reserve(PieceBytes);
    const std::function<void(std::string_view)> gather = [&](std::string_view bytes) {
        if (piece.size() + bytes.size() > PieceBytes && !piece.empty()) {
            write(piece);
            piece.clear();
        }
        if (bytes.size() >= PieceBytes)
            write(bytes);
        else
            piece.append(bytes);
    };
    Output output{&gather, nullptr};
    {
        WriteStruct writer;
        png_set_write_fn(writer.png(), &output, onWrite, onFlush);
        const bool written = writeRows(writer.png(), writer.info(), layout, row.data());
        if (output.failure) std::rethrow_exception(output.failure);
        if (!written) throw PlatformError(messages::StreamWriteError);
    }
    if (!piece.empty()) write(piece);
}

std::vector<std::uint8_t> encodePng(const WorkingPicture& picture,
                                    std::optional<PixelColour> transparent) {
    std::vector<std::uint8_t> bytes;
    if (picture.kind() == PictureKind::Bitmap)
        reserveLarge(bytes, static_cast<std::size_t>(picture.width()) * picture.height() + 1024);
    writePng(picture, transparent, [&](std::string_view piece) {
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    });
    return bytes;
}

}  // namespace quintarel
