/*
 * Decodes GIF data pulled through a ReadBytes callback into frames composed on one FrameScreen.
 * giflib reads through readFromSource, which keeps any exception from the callback in Source so
 * that fail can later turn giflib's error code into a PlatformError. GifFrames checks the logical
 * screen in its constructor. Each call to next then walks records until it reaches an image:
 * extensions fill a graphics control block, the image header is checked, and the pixels are either
 * skipped or drawn and composed. readGif keeps only the first frame of such a source.
 */
#include "gif_frames.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame_screen.h"
#include "large_buffer.h"
#include "messages.h"
#include "picture_limits.h"
#include "platform_error.h"

namespace quintarel {

namespace {

// A screen pixel: 0x00BBGGRR with its alpha in the top byte.
constexpr std::uint32_t Opaque = 0xFF000000u;

// Ties the byte callback to giflib's handle as its user data; failed tells later reads and fail()
// that the callback threw.
struct Source {
    ReadBytes read;
    bool failed = false;  // the source threw
};

// Fills up to size bytes, calling read again after each short read because the callback may return
// fewer bytes than asked. It stops at a zero return, so a count below size tells giflib the data
// has ended. Exceptions are caught rather than thrown through giflib's C code: they are recorded
// in failed and reported as zero bytes, and every later read also returns zero.
int readFromSource(GifFileType* gif, GifByteType* into, int size) {
    auto* source = static_cast<Source*>(gif->UserData);
    if (source->failed || size <= 0) return 0;
    try {
        std::size_t got = 0;
        while (got < static_cast<std::size_t>(size)) {
            const std::size_t more = source->read(into + got, static_cast<std::size_t>(size) - got);
            if (more == 0) break;
            got += more;
        }
        return static_cast<int>(got);
    } catch (...) {
        source->failed = true;
        return 0;
    }
}

// A callback failure takes precedence over giflib's own code, since giflib then only sees the data
// end early; giflib's codes are grouped into header, truncation, colour table and memory messages,
// and any other code is a data error.
[[noreturn]] void fail(int error, const Source& source) {
    if (source.failed) throw PlatformError(messages::StreamReadError);
    switch (error) {
        case D_GIF_ERR_NOT_GIF_FILE:
        case D_GIF_ERR_NO_SCRN_DSCR:
            throw PlatformError(messages::GifHeaderError);
        case D_GIF_ERR_READ_FAILED:
        case D_GIF_ERR_EOF_TOO_SOON:
            throw PlatformError(messages::GifTruncated);
        case D_GIF_ERR_NO_COLOR_MAP:
            throw PlatformError(messages::GifNoColourTable);
        case D_GIF_ERR_NOT_ENOUGH_MEM:
            throw PlatformError(messages::OutOfMemory);
        default:
            throw PlatformError(messages::GifDataError);
    }
}

// The rows of an interlaced frame in the order they are stored: every 8th
// from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<std::int32_t> storedRowOrder(std::int32_t height, bool interlaced) {
    std::vector<std::int32_t> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (std::int32_t y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // Example: a height of 5 gives row 0, then 4, then 2, then 1 and 3; a pass whose start lies
    // past the height adds no row.
    constexpr std::int32_t Start[] = {0, 4, 2, 1};
    constexpr std::int32_t Step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (std::int32_t y = Start[pass]; y < height; y += Step[pass]) rows.push_back(y);
    return rows;
}

// Keeps the giflib handle open across calls to next, so frames are read in file order while one
// screen holds the composition.
class GifFrames : public FrameSource {
  public:
    explicit GifFrames(ReadBytes read) {
        source_.read = std::move(read);
        int error = 0;
        // The handle stores &source_ as its user data, so source_ must stay at this address while
        // gif_ lives; on failure giflib leaves the reason in error.
        gif_.reset(DGifOpen(&source_, readFromSource, &error));
        if (!gif_) fail(error, source_);
        // Widened to 64 bits so the product cannot overflow: 65535 x 65535 is about 4.3 billion,
        // past any 32-bit int, and is refused below as too large.
        const std::int64_t width = gif_->SWidth;
        const std::int64_t height = gif_->SHeight;
        if (width <= 0 || height <= 0) throw PlatformError(messages::GifHeaderError);
        if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels)
            throw PlatformError(messages::GifTooLarge,
                                std::to_string(width) + " x " + std::to_string(height));
        width_ = static_cast<std::int32_t>(width);
        height_ = static_cast<std::int32_t>(height);
        // Only the size is recorded; the screen's memory is taken when the first frame is drawn,
        // after these checks.
        screen_.setSize(width_, height_);
    }

    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }

    bool next(WorkingPicture* frame, AlphaRule transparentAs, FrameFacts& facts) override {
        // Declared outside the loop but not kept between calls, so each frame starts with no
        // transparency, no delay and unspecified disposal, and takes only the control extension
        // read since the previous image.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        for (;;) {
            GifRecordType record = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_.get(), &record) == GIF_ERROR) fail(gif_->Error, source_);
            if (record == TERMINATE_RECORD_TYPE) {
                // Reaching the end with no image at all is an error, but after at least one frame
                // it ends the sequence.
                if (count_ == 0) throw PlatformError(messages::GifNoFrames);
                return false;
            }
            if (record == EXTENSION_RECORD_TYPE) {
                readExtension(control);
                continue;
            }
            if (record != IMAGE_DESC_RECORD_TYPE) throw PlatformError(messages::GifDataError);
            if (DGifGetImageHeader(gif_.get()) == GIF_ERROR) fail(gif_->Error, source_);
            // Counted before the checks, so the first frame is numbered count_ - 1 = 0 in
            // messages, and the frame that takes the count past MaxFrames is refused.
            ++count_;
            checkFrame();
            // GIF delays are in hundredths of a second: a DelayTime of 10 gives 100 ms.
            facts.delayMs = control.DelayTime * 10;
            if (!frame) {
                // The pixel data must still be consumed to reach the next record; the screen is
                // left as it was.
                skipImage();
                return true;
            }
            drawFrame(control);
            *frame = screen_.composed(transparentAs);
            return true;
        }
    }

  private:
    // Only a graphics control extension with at least four bytes in its first block updates
    // control; every other extension, and any further blocks, are read and dropped so that the
    // next record type lines up.
    void readExtension(GraphicsControlBlock& control) {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_.get(), &code, &block) == GIF_ERROR) fail(gif_->Error, source_);
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
            DGifExtensionToGCB(block[0], block + 1, &control);
        while (block) {
            if (DGifGetExtensionNext(gif_.get(), &block) == GIF_ERROR) fail(gif_->Error, source_);
        }
    }

    void checkFrame() {
        if (count_ > MaxFrames)
            throw PlatformError(messages::TooManyFrames, std::to_string(MaxFrames));
        const GifImageDesc& image = gif_->Image;
        const std::string number = std::to_string(count_ - 1);
        if (image.Width <= 0 || image.Height <= 0)
            throw PlatformError(messages::GifFrameEmpty, number);
        // Sums are taken in 64 bits so a large offset plus width cannot wrap; a frame ending
        // exactly at the edge, such as Left 1 and Width 1 on a 2-wide screen, passes.
        if (image.Left < 0 || image.Top < 0 || std::int64_t{image.Left} + image.Width > width_ ||
            std::int64_t{image.Top} + image.Height > height_)
            throw PlatformError(messages::GifFrameOutside, number);
        // Checked here so drawFrame can take the local table or, failing that, the global one
        // without testing for null.
        if (!image.ColorMap && !gif_->SColorMap) throw PlatformError(messages::GifNoColourTable);
    }

    // Reads the compressed code blocks without decoding them, until giflib returns a null block.
    void skipImage() {
        int codeSize = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(gif_.get(), &codeSize, &block) == GIF_ERROR) fail(gif_->Error, source_);
        while (block) {
            if (DGifGetCodeNext(gif_.get(), &block) == GIF_ERROR) fail(gif_->Error, source_);
        }
    }

    void drawFrame(const GraphicsControlBlock& control) {
        const GifImageDesc& image = gif_->Image;
        const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif_->SColorMap;
        std::uint32_t palette[256];
        std::fill(std::begin(palette), std::end(palette), Opaque);  // beyond the table: black
        // A table of fewer than 256 entries fills only its own slots, so an index past the table
        // reads the prefilled value rather than memory past the table.
        for (int i = 0; i < std::min(colours->ColorCount, 256); ++i) {
            const GifColorType& c = colours->Colors[i];
            // Red goes in the low byte with green and blue above it, matching the screen's
            // 0x00BBGGRR layout.
            palette[i] = Opaque | c.Red | std::uint32_t{c.Green} << 8 | std::uint32_t{c.Blue} << 16;
        }
        // With no transparent colour this holds giflib's NO_TRANSPARENT_COLOR, which no unsigned
        // pixel index equals, so every pixel is drawn.
        const int clear = control.TransparentColor;
        // Disposal modes 0 and 1 both keep the frame. begin first disposes of the previous frame,
        // so the mode chosen here only takes effect when the next frame begins.
        screen_.begin(image.Left, image.Top, image.Width, image.Height,
                      control.DisposalMode == DISPOSE_BACKGROUND ? FrameScreen::Disposal::Clear
                      : control.DisposalMode == DISPOSE_PREVIOUS ? FrameScreen::Disposal::PutBack
                                                                 : FrameScreen::Disposal::Keep);
        std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
        // Lines arrive from giflib in stored order, so each one is written to the screen row its
        // pass position names.
        for (const std::int32_t y : storedRowOrder(image.Height, image.Interlace)) {
            if (DGifGetLine(gif_.get(), line.data(), image.Width) == GIF_ERROR)
                fail(gif_->Error, source_);
            std::uint32_t* row = screen_.row(image.Top + y) + image.Left;
            for (std::int32_t x = 0; x < image.Width; ++x) {
                const GifPixelType index = line[static_cast<std::size_t>(x)];
                // A transparent index leaves an opaque pixel below untouched. Over a pixel that is
                // still clear, it writes the entry's colour with alpha 0, which the Stored rule
                // can show while Clear and White replace it.
                if (index != clear)
                    row[x] = palette[index];
                else if ((row[x] & Opaque) == 0)  // a clear pixel keeps the entry's colour
                    row[x] = palette[index] & ~Opaque;
            }
        }
    }

    // Closes the giflib handle when gif_ is destroyed; the close error code is not looked at.
    struct Closer {
        void operator()(GifFileType* gif) const {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    };
    // Declared before gif_, so it is destroyed after the handle that points to it.
    Source source_;
    std::unique_ptr<GifFileType, Closer> gif_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    // Image headers read so far, skipped frames included.
    std::int64_t count_ = 0;
    FrameScreen screen_;
};

}  // namespace

std::unique_ptr<FrameSource> openGif(ReadBytes read) {
    return std::make_unique<GifFrames>(std::move(read));
}

// Only the first image is decoded. The source and its giflib handle close on return, leaving the
// rest of the file unread, and a file with no image throws from next.
WorkingPicture readGif(ReadBytes read, AlphaRule transparentAs) {
    const auto frames = openGif(std::move(read));
    WorkingPicture picture;
    FrameFacts facts;
    frames->next(&picture, transparentAs, facts);
    return picture;
}

}  // namespace quintarel
