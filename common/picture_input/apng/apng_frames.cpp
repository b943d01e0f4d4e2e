/*
 * Reads an animated PNG frame by frame as a FrameSource. The constructor checks the header and
 * reads the chunks up to the first image data. Each call to next takes the frame's control, then
 * streams its IDAT or fdAT chunks through FrameData to png::Decoder as a standalone PNG, with fdAT
 * renamed to IDAT, sequence numbers stripped and CRCs recomputed. The decoded pixels are then
 * composed onto a FrameScreen using the frame's disposal and blending. A chunk header that was
 * read ahead waits in pending_, and fcTL and fdAT share one sequence that must run without gaps.
 */
#include "apng_frames.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "frame_screen.h"
#include "large_buffer.h"
#include "messages.h"
#include "picture_limits.h"
#include "platform_error.h"
#include "png_chunks.h"
#include "png_decoder.h"

namespace quintarel {

namespace {

using png::ChunkHeader;
using png::ChunkReader;

constexpr std::size_t HeaderLength = 13;  // IHDR's data
// A palette holds at most 256 entries of three bytes each.
constexpr std::uint32_t MaxPaletteLength = 3 * 256;
constexpr std::uint32_t MaxTransparencyLength = 256;
constexpr std::uint32_t ControlLength = 26;  // fcTL's data
// A complete IEND chunk with its CRC, appended after a frame's last data chunk so the decoder sees
// a finished file.
constexpr std::uint8_t EndChunk[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// fcTL's dispose_op and blend_op.
constexpr std::uint8_t DisposeNone = 0, DisposeBackground = 1, DisposePrevious = 2;
constexpr std::uint8_t BlendSource = 0, BlendOver = 1;

struct FrameControl {
    std::uint32_t width = 0, height = 0, left = 0, top = 0;
    std::uint16_t delayNumerator = 0, delayDenominator = 0;
    std::uint8_t disposal = DisposeNone, blending = BlendSource;
};

// A chunk as libpng is to read it: length, type, data, CRC.
void appendChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
                 std::size_t size) {
    // Each chunk takes 12 bytes beyond its data: 4 for the length, 4 for the type and 4 for the
    // CRC.
    const std::size_t at = out.size();
    out.resize(at + 12 + size);
    png::putBigEndian32(out.data() + at, static_cast<std::uint32_t>(size));
    std::memcpy(out.data() + at + 4, type, 4);
    if (size) std::memcpy(out.data() + at + 8, data, size);
    // The CRC covers the type and the data but not the length.
    const std::uint32_t crc = png::crc32Update(png::Crc32Start, out.data() + at + 4, 4 + size);
    png::putBigEndian32(out.data() + at + 8 + size, png::crc32Finish(crc));
}

// One frame's image data handed out as a PNG of its own: the prefix
// (signature, header, palette chunks), each IDAT or fdAT chunk of the frame
// as an IDAT, then IEND. Each chunk's CRC is checked as it is read.
class FrameData {
  public:
    // pending_ starts as the prefix, and start appends the first chunk's header after it, so the
    // decoder sees the signature, IHDR, the palette chunks and then the first IDAT header.
    FrameData(ChunkReader& chunks, const ChunkHeader& first, std::uint32_t& sequence,
              std::vector<std::uint8_t> prefix)
        : chunks_(chunks),
          sequence_(sequence),
          pending_(std::move(prefix)),
          fromIdat_(first.is("IDAT")) {
        start(first);
    }

    // Fills the request from three sources in turn: bytes waiting in pending_, then the current
    // chunk's data straight from the file, then endChunk. endChunk refills pending_ with the CRC
    // and either the next header or IEND. Fewer than size bytes come back only after IEND has been
    // handed out.
    std::size_t read(std::uint8_t* into, std::size_t size) {
        std::size_t given = 0;
        while (given < size) {
            if (pendingAt_ < pending_.size()) {
                const std::size_t part = std::min(size - given, pending_.size() - pendingAt_);
                std::memcpy(into + given, pending_.data() + pendingAt_, part);
                pendingAt_ += part;
                given += part;
            } else if (dataLeft_ > 0) {
                const std::size_t part = std::min<std::size_t>(size - given, dataLeft_);
                chunks_.read(into + given, part);
                // The outgoing CRC is built from the bytes handed out, because the header written
                // for an fdAT differs from the one in the file.
                crc_ = png::crc32Update(crc_, into + given, part);
                dataLeft_ -= static_cast<std::uint32_t>(part);
                given += part;
            } else if (!ended_) {
                endChunk();
            } else {
                break;
            }
        }
        return given;
    }

    // The frame's data read past without decoding it.
    void skip() {
        // Each pass skips the rest of one chunk. endChunk still checks the file's CRC and reads
        // the next header, so a skipped frame is validated the same way as a decoded one.
        while (!ended_) {
            chunks_.skip(dataLeft_);
            dataLeft_ = 0;
            endChunk();
        }
    }

    bool ended() const { return ended_; }
    // The chunk after the frame's data; its data follows.
    const ChunkHeader& following() const { return following_; }

  private:
    void start(const ChunkHeader& chunk) {
        // For fdAT the 4-byte sequence number is read here and left out of the length. Example: an
        // fdAT of length 1004 becomes an IDAT of length 1000.
        dataLeft_ = chunk.length;
        if (!fromIdat_) {
            if (chunk.length < 4) throw PlatformError(messages::ApngChunkError, "fdAT");
            std::uint8_t number[4];
            chunks_.read(number, sizeof number);
            // sequence_ is shared with ApngFrames, so the numbers of fcTL and fdAT continue one
            // series.
            if (png::bigEndian32(number) != sequence_++)
                throw PlatformError(messages::ApngOutOfOrder);
            dataLeft_ -= 4;
        }
        // The chunk's header goes after what is still to be handed out.
        const std::size_t at = pending_.size();
        pending_.resize(at + 8);
        png::putBigEndian32(pending_.data() + at, dataLeft_);
        std::memcpy(pending_.data() + at + 4, "IDAT", 4);
        // The CRC starts with the type alone; the data is added as read hands it out.
        crc_ = png::crc32Update(png::Crc32Start, pending_.data() + at + 4, 4);
    }

    void endChunk() {
        // The file's own CRC is checked before the rewritten one takes its place.
        chunks_.checkCrc();
        std::uint8_t crc[4];
        png::putBigEndian32(crc, png::crc32Finish(crc_));
        // assign rather than append, because read calls endChunk only after everything pending has
        // been handed out.
        pending_.assign(crc, crc + 4);
        pendingAt_ = 0;
        const ChunkHeader next = chunks_.next();
        // A frame continues while chunks of its own kind follow: IDATs for the image, fdATs for
        // the other frames.
        if (next.is(fromIdat_ ? "IDAT" : "fdAT")) {
            start(next);
            return;
        }
        // Any other chunk ends the frame; its header is kept for ApngFrames and its data is still
        // unread.
        following_ = next;
        ended_ = true;
        pending_.insert(pending_.end(), std::begin(EndChunk), std::end(EndChunk));
    }

    ChunkReader& chunks_;
    std::uint32_t& sequence_;
    std::vector<std::uint8_t> pending_;  // handed out before any more data
    std::size_t pendingAt_ = 0;
    std::uint32_t dataLeft_ = 0;  // of the chunk being read
    std::uint32_t crc_ = png::Crc32Start;
    bool fromIdat_;
    bool ended_ = false;
    ChunkHeader following_;
};

class ApngFrames : public FrameSource {
  public:
    explicit ApngFrames(ReadBytes read) : chunks_(std::move(read)) {
        // The first chunk must be an IHDR of exactly 13 bytes.
        const ChunkHeader header = chunks_.next();
        if (!header.is("IHDR") || header.length != HeaderLength)
            throw PlatformError(messages::PngHeaderError);
        chunks_.read(header_, HeaderLength);
        chunks_.checkCrc();
        const std::int64_t width = png::bigEndian32(header_);
        const std::int64_t height = png::bigEndian32(header_ + 4);
        // PNG sizes must fit in 31 bits. The values are held in 64 bits, so width * height cannot
        // overflow before the limits are applied.
        if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
            throw PlatformError(messages::PngHeaderError);
        if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels)
            throw PlatformError(messages::PngTooLarge,
                                std::to_string(width) + " x " + std::to_string(height));
        width_ = static_cast<std::int32_t>(width);
        height_ = static_cast<std::int32_t>(height);
        screen_.setSize(width_, height_);
        // Leaves the first IDAT header in pending_ for the first call to next.
        readUpToImage();
    }

    bool animated() const { return frameCount_ > 0; }
    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }

    bool next(WorkingPicture* frame, AlphaRule transparentAs, FrameFacts& facts) override {
        // After the last frame, the rest of the file is checked up to IEND, and later calls return
        // false without reading.
        if (index_ == frameCount_) {
            finishFile();
            return false;
        }
        FrameControl control;
        // When an fcTL came before the image data, the image itself is frame 0 and its control has
        // already been read; otherwise the next fcTL is sought, passing over any lone image.
        if (index_ == 0 && imageIsFirstFrame_) {
            control = firstControl_;
        } else {
            control = nextControl();
        }
        const std::string number = std::to_string(index_);
        const ChunkHeader data = takeHeader();
        if (!data.is("IDAT") && !data.is("fdAT"))
            throw PlatformError(messages::ApngFrameNoData, number);
        // IDAT is allowed only for frame 0 and only when the image belongs to the animation; every
        // other frame needs fdAT.
        if (data.is("IDAT") != (index_ == 0 && imageIsFirstFrame_))
            throw PlatformError(messages::ApngOutOfOrder);
        // Counted before decoding, so compose sees index_ equal to 1 for the first frame.
        ++index_;
        facts.delayMs = delayMs(control);
        FrameData bytes(chunks_, data, sequence_,
                        frame ? prefix(control) : std::vector<std::uint8_t>{});
        if (!frame) {
            bytes.skip();
        } else {
            decode(control, bytes);
            compose(control);
            *frame = screen_.composed(transparentAs);
        }
        // The chunk after the frame's data becomes the next header to take.
        pending_ = bytes.following();
        return true;
    }

  private:
    // The chunks before the image data: the animation's control, the first
    // frame's (when the image is the first frame), the palette chunks.
    void readUpToImage() {
        for (;;) {
            const ChunkHeader chunk = chunks_.next();
            if (chunk.is("IDAT")) {
                pending_ = chunk;
                return;
            }
            if (chunk.is("acTL")) {
                readAnimationControl(chunk);
            } else if (chunk.is("fcTL")) {
                // A second fcTL before the image data would describe a frame with no data of its
                // own.
                if (imageIsFirstFrame_) throw PlatformError(messages::ApngOutOfOrder);
                firstControl_ = readControl(chunk);
                imageIsFirstFrame_ = true;
            } else if (chunk.is("PLTE") || chunk.is("tRNS")) {
                const std::uint32_t most =
                    chunk.is("PLTE") ? MaxPaletteLength : MaxTransparencyLength;
                // Example: a PLTE longer than 768 bytes or a tRNS longer than 256 bytes is refused
                // before any of it is read.
                if (chunk.length > most) throw PlatformError(messages::InvalidPng);
                // Kept so they can be copied into each frame's own PNG, which needs them to decode
                // a palette image.
                auto& kept = chunk.is("PLTE") ? palette_ : transparency_;
                kept.resize(chunk.length);
                chunks_.read(kept.data(), kept.size());
                chunks_.checkCrc();
            } else if (chunk.is("IEND")) {
                throw PlatformError(messages::PngImageDataShort);
            } else if (chunk.is("fdAT") || chunk.is("IHDR")) {
                throw PlatformError(messages::ApngOutOfOrder);
            } else {
                skipChunk(chunk);
            }
        }
    }

    void readAnimationControl(const ChunkHeader& chunk) {
        // acTL must be 8 bytes long and appear once; frameCount_ becomes nonzero only after one
        // has been read.
        if (chunk.length != 8 || frameCount_ != 0)
            throw PlatformError(messages::ApngChunkError, "acTL");
        std::uint8_t bytes[8];
        chunks_.read(bytes, sizeof bytes);
        chunks_.checkCrc();
        const std::uint32_t count = png::bigEndian32(bytes);
        if (count == 0) throw PlatformError(messages::ApngChunkError, "acTL");
        if (count > MaxFrames)
            throw PlatformError(messages::TooManyFrames, std::to_string(MaxFrames));
        frameCount_ = count;
    }

    FrameControl readControl(const ChunkHeader& chunk) {
        if (chunk.length != ControlLength) throw PlatformError(messages::ApngChunkError, "fcTL");
        std::uint8_t bytes[ControlLength];
        chunks_.read(bytes, sizeof bytes);
        chunks_.checkCrc();
        // Each fcTL must carry exactly the next number in the series it shares with fdAT.
        if (png::bigEndian32(bytes) != sequence_++) throw PlatformError(messages::ApngOutOfOrder);
        FrameControl control;
        control.width = png::bigEndian32(bytes + 4);
        control.height = png::bigEndian32(bytes + 8);
        control.left = png::bigEndian32(bytes + 12);
        control.top = png::bigEndian32(bytes + 16);
        // The delay fields are 16-bit big-endian values.
        control.delayNumerator = static_cast<std::uint16_t>(bytes[20] << 8 | bytes[21]);
        control.delayDenominator = static_cast<std::uint16_t>(bytes[22] << 8 | bytes[23]);
        control.disposal = bytes[24];
        control.blending = bytes[25];
        if (control.disposal > DisposePrevious || control.blending > BlendOver)
            throw PlatformError(messages::ApngChunkError, "fcTL");
        const std::string number = std::to_string(index_);
        if (control.width == 0 || control.height == 0)
            throw PlatformError(messages::ApngFrameEmpty, number);
        // The sums are taken in 64 bits, so an offset near 2^32 cannot wrap round and pass the
        // check.
        if (std::uint64_t{control.left} + control.width > static_cast<std::uint64_t>(width_) ||
            std::uint64_t{control.top} + control.height > static_cast<std::uint64_t>(height_))
            throw PlatformError(messages::ApngFrameOutside, number);
        // index_ is this frame's number here, so the first frame must cover the whole canvas.
        if (index_ == 0 && (control.left != 0 || control.top != 0 ||
                            control.width != static_cast<std::uint32_t>(width_) ||
                            control.height != static_cast<std::uint32_t>(height_)))
            throw PlatformError(messages::ApngFirstFrame);
        return control;
    }

    // The next frame's control chunk; image data not part of the animation
    // and ancillary chunks are passed over.
    FrameControl nextControl() {
        for (;;) {
            const ChunkHeader chunk = takeHeader();
            if (chunk.is("fcTL")) return readControl(chunk);
            if (chunk.is("IEND"))
                throw PlatformError(messages::ApngFewerFrames,
                                    std::to_string(index_) + " of " + std::to_string(frameCount_));
            // Before the first frame, the image may stand alone outside the animation.
            const bool lone = chunk.is("IDAT") && index_ == 0;
            // Other critical chunks, and an acTL or fdAT out of place, stop the read; ancillary
            // chunks are skipped.
            if (!lone && (chunk.critical() || chunk.is("acTL") || chunk.is("fdAT")))
                throw PlatformError(messages::ApngOutOfOrder);
            skipChunk(chunk);
        }
    }

    // After the last frame: the chunks up to IEND, with no further frame.
    void finishFile() {
        if (finished_) return;
        for (;;) {
            const ChunkHeader chunk = takeHeader();
            if (chunk.is("IEND")) {
                skipChunk(chunk);
                finished_ = true;
                return;
            }
            if (chunk.is("fcTL"))
                throw PlatformError(messages::ApngMoreFrames, std::to_string(frameCount_));
            // Once the frames are done, no frame data or animation control may follow, and neither
            // may any critical chunk before IEND.
            if (chunk.critical() || chunk.is("fdAT") || chunk.is("acTL"))
                throw PlatformError(messages::ApngOutOfOrder);
            skipChunk(chunk);
        }
    }

    ChunkHeader takeHeader() {
        if (pending_) {
            const ChunkHeader chunk = *pending_;
            pending_.reset();
            return chunk;
        }
        return chunks_.next();
    }

    void skipChunk(const ChunkHeader& chunk) {
        // Among critical chunks only IDAT and IEND may be skipped; any other critical chunk is
        // refused as unsupported.
        if (chunk.critical() && !chunk.is("IDAT") && !chunk.is("IEND"))
            throw PlatformError(messages::PngUnsupported);
        chunks_.skip(chunk.length);
        chunks_.checkCrc();
    }

    static std::int32_t delayMs(const FrameControl& control) {
        // A zero denominator means hundredths of a second, and the result is rounded to the
        // nearest millisecond. Example: 1/3 gives (1000 + 1) / 3 = 333, and 7/0 gives (7000 + 50)
        // / 100 = 70.
        const std::int32_t denominator = control.delayDenominator ? control.delayDenominator : 100;
        return (std::int32_t{control.delayNumerator} * 1000 + denominator / 2) / denominator;
    }

    // The signature, the file's header with the frame's size, the palette chunks.
    std::vector<std::uint8_t> prefix(const FrameControl& control) const {
        std::vector<std::uint8_t> out(std::begin(PngSignature), std::end(PngSignature));
        std::uint8_t header[HeaderLength];
        std::memcpy(header, header_, HeaderLength);
        // Each frame decodes as a picture of its own size, so IHDR's width and height are replaced
        // while the rest of the header stays the file's.
        png::putBigEndian32(header, control.width);
        png::putBigEndian32(header + 4, control.height);
        appendChunk(out, "IHDR", header, HeaderLength);
        if (!palette_.empty()) appendChunk(out, "PLTE", palette_.data(), palette_.size());
        if (!transparency_.empty())
            appendChunk(out, "tRNS", transparency_.data(), transparency_.size());
        return out;
    }

    void decode(const FrameControl& control, FrameData& bytes) {
        std::exception_ptr fault;
        // The decoder sees only ReadBytes, so a failure while reading chunks is recorded here and
        // rethrown as it was, instead of the decoder's own error.
        const ReadBytes read = [&](std::uint8_t* into, std::size_t size) {
            try {
                return bytes.read(into, size);
            } catch (...) {
                fault = std::current_exception();
                throw;
            }
        };
        try {
            png::Decoder decoder(read);
            const std::size_t count = std::size_t{control.width} * control.height;
            // image_ is reused across frames and grown to this frame's pixel count, one 32-bit
            // word per pixel.
            growLarge(image_, count);
            image_.resize(count);
            // One row pointer into image_ per frame row, each width words apart.
            std::vector<std::uint8_t*> rows(control.height);
            for (std::size_t y = 0; y < rows.size(); ++y)
                rows[y] = reinterpret_cast<std::uint8_t*>(image_.data() + y * control.width);
            decoder.readImage(rows.data());
            decoder.finish();
        } catch (const PlatformError&) {
            if (fault) std::rethrow_exception(fault);
            throw;
        }
        // ended() becomes true only once all of the frame's data chunks have been read; if the
        // decoder stopped earlier, data is left over and the frame is refused.
        if (!bytes.ended()) throw PlatformError(messages::InvalidPng);
    }

    void compose(const FrameControl& control) {
        const auto left = static_cast<std::int32_t>(control.left);
        const auto top = static_cast<std::int32_t>(control.top);
        const auto width = static_cast<std::int32_t>(control.width);
        const auto height = static_cast<std::int32_t>(control.height);
        // The first frame has nothing under it to put back.
        const std::uint8_t disposal = control.disposal == DisposePrevious && index_ == 1
                                          ? DisposeBackground
                                          : control.disposal;
        screen_.begin(left, top, width, height,
                      disposal == DisposeBackground ? FrameScreen::Disposal::Clear
                      : disposal == DisposePrevious ? FrameScreen::Disposal::PutBack
                                                    : FrameScreen::Disposal::Keep);
        for (std::int32_t y = 0; y < height; ++y) {
            const auto* from = reinterpret_cast<const std::uint8_t*>(
                image_.data() + static_cast<std::size_t>(y) * control.width);
            std::uint32_t* row = screen_.row(top + y) + left;
            for (std::int32_t x = 0; x < width; ++x, from += 4) {
                // Bytes 0 to 3 of each pixel go to bits 0-7, 8-15, 16-23 and 24-31, which gives
                // 0xAABBGGRR with the first byte as red.
                const std::uint32_t pixel = from[0] | std::uint32_t{from[1]} << 8 |
                                            std::uint32_t{from[2]} << 16 |
                                            std::uint32_t{from[3]} << 24;
                // BlendSource replaces the canvas pixel, alpha included, while BlendOver
                // composites the new pixel onto it.
                row[x] = control.blending == BlendSource ? pixel : over(pixel, row[x]);
            }
        }
    }

    // `top` drawn over `under`, both 0xAABBGGRR with straight alpha.
    static std::uint32_t over(std::uint32_t top, std::uint32_t under) {
        const std::uint32_t alpha = top >> 24;
        // A fully opaque or fully transparent top, or a transparent under, needs no arithmetic.
        if (alpha == 0xFF) return top;
        if (alpha == 0) return under;
        const std::uint32_t underAlpha = under >> 24;
        if (underAlpha == 0) return top;
        // The weights are scaled by 255, so the alpha and each channel come from one division
        // each. Example: alpha 128 over an opaque pixel gives weights 32640 and 127 * 255 = 32385,
        // a total of 65025 and alpha 255.
        const std::uint32_t topWeight = alpha * 255;
        const std::uint32_t underWeight = (255 - alpha) * underAlpha;
        const std::uint32_t total = topWeight + underWeight;
        std::uint32_t out = (total / 255) << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t channel =
                (((top >> shift) & 0xFF) * topWeight + ((under >> shift) & 0xFF) * underWeight) /
                total;
            out |= channel << shift;
        }
        return out;
    }

    ChunkReader chunks_;
    std::uint8_t header_[HeaderLength] = {};
    std::vector<std::uint8_t> palette_, transparency_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t frameCount_ = 0;  // as acTL gives it; 0 for a still picture
    // Raised as soon as a frame's data header is accepted, so it equals the number of the next
    // frame once next returns.
    std::uint32_t index_ = 0;       // frames read so far
    std::uint32_t sequence_ = 0;    // the next fcTL or fdAT's number
    FrameControl firstControl_;
    bool imageIsFirstFrame_ = false;
    bool finished_ = false;
    std::optional<ChunkHeader> pending_;  // read, its data not yet
    PixelBuffer image_;                   // the frame's own pixels, as libpng gives them
    FrameScreen screen_;
};

}  // namespace

std::unique_ptr<FrameSource> openApng(ReadBytes read) {
    auto frames = std::make_unique<ApngFrames>(std::move(read));
    // Without acTL the file is a still PNG, and nullptr is returned instead of a frame source.
    if (!frames->animated()) return nullptr;
    return frames;
}

}  // namespace quintarel
