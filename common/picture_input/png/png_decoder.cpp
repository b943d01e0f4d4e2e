#include "png_decoder.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "large_buffer.h"
#include "messages.h"
#include "picture_limits.h"
#include "platform_error.h"
#if defined(QUINTAREL_LIBDEFLATE)
#include "png_whole_stream.h"
#endif

namespace quintarel::png {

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
        throw PlatformError(messages::PngHeaderError);
    const Header header{bigEndian32(bytes + 16), bigEndian32(bytes + 20)};
    if (header.width == 0 || header.height == 0 || header.width > 0x7FFFFFFF ||
        header.height > 0x7FFFFFFF)
        throw PlatformError(messages::PngHeaderError);
    if (header.width > MaxPictureSide || header.height > MaxPictureSide ||
        header.width * header.height > MaxPicturePixels)
        throw PlatformError(messages::PngTooLarge,
                            std::to_string(header.width) + " x " + std::to_string(header.height));
    return header;
}

// libpng's texts for an allocation that failed ("Out of memory",
// "insufficient memory to read chunk"), not for a limit it sets itself.
bool couldNotAllocate(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("out of memory") != std::string::npos ||
           text.find("insufficient memory") != std::string::npos;
}

[[noreturn]] void fail(const Context& context) {
    if (context.sourceFailed) throw PlatformError(messages::StreamReadError);
    if (context.truncated) throw PlatformError(messages::PngTruncated);
    if (couldNotAllocate(context.error)) throw PlatformError(messages::OutOfMemory);
    // libpng's own words stay out of the message: each kind a user can act
    // on has its text in both languages.
    const std::string_view text = context.error;
    const auto crc = text.find(": CRC error");
    if (crc != std::string::npos) {
        const std::string_view chunk = text.substr(0, crc);
        const bool name = chunk.size() == 4 && std::all_of(chunk.begin(), chunk.end(), [](char c) {
                              return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                          });
        throw PlatformError(messages::PngCrcError, name ? chunk : "?");
    }
    if (context.inHeader && text.find("IHDR") != std::string::npos)
        throw PlatformError(messages::PngHeaderError);
    if (text.find("Not enough image data") != std::string::npos)
        throw PlatformError(messages::PngImageDataShort);
    for (const std::string_view unsupported : {"nknown", "nsupported", "not supported"})
        if (text.find(unsupported) != std::string::npos)
            throw PlatformError(messages::PngUnsupported);
    throw PlatformError(messages::InvalidPng);
}

class ReadStruct {
  public:
    explicit ReadStruct(Context& context) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, onError, onWarning);
        if (png_) info_ = png_create_info_struct(png_);
        if (!png_ || !info_) throw PlatformError(messages::OutOfMemory);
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

#if defined(QUINTAREL_LIBDEFLATE)
#if defined(QUINTAREL_FUZZ_IGNORE_CRC)
constexpr bool CheckCrc = false;
#else
constexpr bool CheckCrc = true;
#endif
#endif

// Fills `into` from `read` as far as it goes; how many bytes it holds.
std::size_t readUpTo(const ReadBytes& read, std::uint8_t* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const std::size_t more = read(into + got, size - got);
        if (more == 0) break;
        got += more;
    }
    return got;
}

}  // namespace

struct Decoder::State {
    ReadBytes read;
    std::uint8_t header[HeaderBytes];
    Header size{};
    Context context{};
    std::unique_ptr<ReadStruct> reader;
    // A file of the plain kind held whole (header included) and decoded
    // without libpng; libpng takes over from the held bytes where it must.
    std::vector<std::uint8_t, LargeAllocator<std::uint8_t>> held;
    std::size_t heldBytes = 0;
#if defined(QUINTAREL_LIBDEFLATE)
    std::unique_ptr<WholeStream> whole;
#endif
    std::size_t rowsRead = 0;

    void startLibpng();
    void holdWholeFile();
};

// Holds the rest of the file when it is of the plain kind and small enough;
// the header alone otherwise. A read error is libpng's to meet again.
void Decoder::State::holdWholeFile() {
#if defined(QUINTAREL_LIBDEFLATE)
    const std::size_t worth = WholeStream::bytesWorthHolding(header);
    if (worth == 0) return;
    try {
        const LazyCommit untilRead;  // `worth` is only an upper bound
        held.resize(worth);
    } catch (const std::bad_alloc&) {
        return;
    }
    std::memcpy(held.data(), header, HeaderBytes);
    heldBytes = HeaderBytes;
    try {
        heldBytes += readUpTo(read, held.data() + HeaderBytes, worth - HeaderBytes);
    } catch (...) {
        context.sourceFailed = true;  // said when libpng next asks for bytes
        return;
    }
    if (heldBytes < worth) whole = WholeStream::open({held.data(), heldBytes}, CheckCrc);
#endif
}

void Decoder::State::startLibpng() {
    if (!held.empty())
        context = Context{&read, held.data(), heldBytes, false, context.sourceFailed, true, {}};
    else
        context = Context{&read, header, HeaderBytes, false, false, true, {}};
    reader = std::make_unique<ReadStruct>(context);
    png_structp png = reader->png();
    png_set_read_fn(png, &context, onRead);
    png_set_user_limits(png, static_cast<png_uint_32>(MaxPictureSide),
                        static_cast<png_uint_32>(MaxPictureSide));
    png_set_chunk_malloc_max(png, ChunkMallocMax);
    png_set_chunk_cache_max(png, ChunkCacheMax);
#if defined(QUINTAREL_FUZZ_IGNORE_CRC)
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#if defined(PNG_IGNORE_ADLER32)
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
    if (!readInfo(png, reader->info()) || !setUpRows(png, reader->info())) fail(context);
    context.inHeader = false;
    if (png_get_rowbytes(png, reader->info()) != static_cast<std::size_t>(size.width) * 4)
        throw PlatformError(messages::InvalidPng);
}

Decoder::Decoder(ReadBytes read) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.read = std::move(read);
    s.size = checkHeader(s.header, readUpTo(s.read, s.header, HeaderBytes));
    s.holdWholeFile();
#if defined(QUINTAREL_LIBDEFLATE)
    if (s.whole) return;
#endif
    s.startLibpng();
}

Decoder::~Decoder() = default;

std::size_t Decoder::width() const { return static_cast<std::size_t>(state_->size.width); }
std::size_t Decoder::height() const { return static_cast<std::size_t>(state_->size.height); }

// The IHDR's interlace method, checked by libpng or the plain kind's rule.
bool Decoder::interlaced() const { return state_->header[28] != 0; }

void Decoder::readRow(std::uint8_t* rgba) {
    State& s = *state_;
#if defined(QUINTAREL_LIBDEFLATE)
    if (s.whole) {
        if (s.whole->readRow(rgba)) {
            ++s.rowsRead;
            return;
        }
        // libpng reads the held file again from the top, past the rows
        // given already, and says what is wrong where it finds it.
        s.whole->restoreFile();
        s.whole.reset();
        s.startLibpng();
        std::vector<std::uint8_t> skipped;
        try {
            skipped.resize(width() * 4);
        } catch (const std::bad_alloc&) {
            throw PlatformError(messages::OutOfMemory);
        }
        for (std::size_t row = 0; row < s.rowsRead; ++row)
            if (!png::readRow(s.reader->png(), skipped.data())) fail(s.context);
    }
#endif
    if (!png::readRow(s.reader->png(), rgba)) fail(s.context);
    ++s.rowsRead;
}

void Decoder::readImage(std::uint8_t** rows) {
#if defined(QUINTAREL_LIBDEFLATE)
    if (state_->whole) {
        for (std::size_t row = 0; row < height(); ++row) readRow(rows[row]);
        return;
    }
#endif
    if (!png::readImage(state_->reader->png(), rows)) fail(state_->context);
}

void Decoder::finish() {
#if defined(QUINTAREL_LIBDEFLATE)
    if (state_->whole) return;  // every chunk to IEND was checked when the file was opened
#endif
    if (!readEnd(state_->reader->png())) fail(state_->context);
}

void finishPixels(std::uint32_t* pixels, std::size_t count, AlphaRule transparentAs) {
    if (transparentAs.keyCount == 0 && !transparentAs.matte) {
        // Alpha alone decides: one select a pixel, which the compiler vectorises.
        const std::uint32_t cut =
            transparentAs.as == TransparentAs::Stored ? 0 : transparentAs.alphaCut;
        const std::uint32_t transparent = transparentAs.pixel(0, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t p = pixels[i];  // red, green, blue, alpha bytes
            pixels[i] = (p >> 24) >= cut ? (p & 0xFFFFFFu) : transparent;
        }
        return;
    }
    auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
    for (std::size_t i = 0; i < count; ++i, bytes += 4) {
        // Each pixel's four bytes are read before the same four are written.
        const std::uint32_t colour =
            bytes[0] | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16;
        pixels[i] = transparentAs.pixel(colour, bytes[3]);
    }
}

}  // namespace quintarel::png
