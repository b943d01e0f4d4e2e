/*
 * Decodes Netpbm pictures, P1 to P6 and PAM's P7, from a ReadBytes source into a WorkingPicture.
 * Input buffers the source in 64 KiB blocks. readHeader reads the two-byte magic and hands off to
 * the classic or the PAM header reader; both cap the header's length and both pass through
 * checkSize. RowReader then turns each row, plain text or raw bytes, into 8-bit samples through a
 * maxval scaling table, and readNetpbm packs them into pixels under the alpha rule.
 */
#include "netpbm_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "large_buffer.h"
#include "messages.h"
#include "picture_limits.h"
#include "platform_error.h"

namespace quintarel {

namespace {

// A header longer than this is refused: PAM's TUPLTYPE lines and the
// comments are the only text a header holds beyond a few numbers.
constexpr std::size_t MaxHeaderBytes = 64 * 1024;
// A number of more digits is out of every field's range.
constexpr int MaxDigits = 12;

// The source read through a buffer, a byte or a block at a time.
class Input {
  public:
    // Only a reference is kept, so the ReadBytes must outlive the Input.
    explicit Input(const ReadBytes& read) : read_(read) {}

    // The next byte, or -1 at the end.
    int get() {
        if (at_ == end_ && !refill()) return -1;
        return buffer_[at_++];
    }
    // Exactly `size` bytes; false when the source ends first.
    bool read(std::uint8_t* into, std::size_t size) {
        while (size > 0) {
            if (at_ == end_ && !refill()) return false;
            // Each step copies what the buffer holds, up to what is still wanted, and then
            // refills. If the source fills whole blocks, a 100 000-byte read takes 65 536 bytes
            // and then 34 464.
            const std::size_t count = std::min(size, end_ - at_);
            std::memcpy(into, buffer_.data() + at_, count);
            at_ += count;
            into += count;
            size -= count;
        }
        return true;
    }

  private:
    bool refill() {
        at_ = 0;
        end_ = read_(buffer_.data(), buffer_.size());
        // A source that returns 0 is taken to have ended.
        return end_ > 0;
    }
    const ReadBytes& read_;
    std::array<std::uint8_t, 1 << 16> buffer_{};
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(int c) { return c >= '0' && c <= '9'; }

[[noreturn]] void headerError() { throw PlatformError(messages::NetpbmHeaderError); }
[[noreturn]] void cutShort() { throw PlatformError(messages::NetpbmTruncated); }

// The header of P1-P6: numbers between white space and comments, counted
// so that a hostile header of endless comments is refused early.
class HeaderText {
  public:
    explicit HeaderText(Input& in) : in_(in) {}

    int get() {
        // The count is checked before each read, so the 65 537th header byte throws even at the
        // end of input.
        if (++used_ > MaxHeaderBytes) headerError();
        return in_.get();
    }
    // The next number, after white space and comments; `c` is left on the
    // byte after it.
    std::int64_t number(int& c) {
        c = get();
        for (;;) {
            // A comment is skipped up to its line end and then treated like white space.
            if (c == '#') {
                while (c != '\n' && c != '\r' && c != -1) c = get();
            } else if (isSpace(c)) {
                c = get();
            } else {
                break;
            }
        }
        // Running out of input here gives the truncated message; any other non-digit gives the
        // header error.
        if (!isDigit(c)) c == -1 ? cutShort() : headerError();
        std::int64_t value = 0;
        int digits = 0;
        for (; isDigit(c); c = get()) {
            // Twelve digits keep the value below 10^12, far inside int64, so the sum cannot
            // overflow. Range checks come later.
            if (++digits > MaxDigits) headerError();
            value = value * 10 + (c - '0');
        }
        return value;
    }

  private:
    Input& in_;
    std::size_t used_ = 0;
};

void checkSize(const NetpbmHeader& header) {
    if (header.width <= 0 || header.height <= 0) headerError();
    // The || order means the product is computed only once both sides are within MaxPictureSide.
    if (header.width > MaxPictureSide || header.height > MaxPictureSide ||
        header.width * header.height > MaxPicturePixels)
        throw PlatformError(messages::NetpbmTooLarge,
                            std::to_string(header.width) + " x " + std::to_string(header.height));
}

NetpbmHeader readClassicHeader(Input& in, int kind) {
    NetpbmHeader header;
    // P1 and P4 are bitmaps and P1 to P3 are plain text, so P5 is raw grey and P6 raw colour of
    // depth 3.
    const bool bits = kind == 1 || kind == 4;
    const bool plain = kind <= 3;
    header.encoding =
        bits ? (plain ? NetpbmHeader::Encoding::PlainBits : NetpbmHeader::Encoding::RawBits)
             : (plain ? NetpbmHeader::Encoding::PlainSamples : NetpbmHeader::Encoding::RawSamples);
    header.depth = kind == 3 || kind == 6 ? 3 : 1;
    // In PBM a 1 bit is black, the reverse of the samples in every other kind.
    header.blackIsOne = bits;
    HeaderText text(in);
    int after = 0;
    header.width = text.number(after);
    if (after == -1) cutShort();
    header.height = text.number(after);
    // A bitmap carries no maxval. With 1, the scale table has two entries, which the bit paths
    // never read.
    header.maxval = 1;
    if (!bits) header.maxval = text.number(after);
    // One white-space byte ends the header; the pixel data follow it.
    if (after == -1) cutShort();
    // After "P5 2 1 255", the byte after 255 must be white space. The raw samples start at the
    // very next byte, so nothing else may be skipped.
    if (!isSpace(after)) headerError();
    if (header.maxval < 1 || header.maxval > 65535) headerError();
    checkSize(header);
    return header;
}

// PAM: "KEY value" lines up to ENDHDR.
NetpbmHeader readPamHeader(Input& in) {
    NetpbmHeader header;
    header.encoding = NetpbmHeader::Encoding::RawSamples;
    std::int64_t* const fields[] = {&header.width, &header.height, &header.depth, &header.maxval};
    constexpr std::string_view Keys[] = {"WIDTH", "HEIGHT", "DEPTH", "MAXVAL"};
    bool seen[4] = {};
    std::size_t used = 0;
    std::string line;
    int c = in.get();
    // readHeader has already consumed "P7", so a newline must follow at once.
    if (c != '\n' && c != '\r') headerError();  // "P7" is a line of its own
    for (;;) {
        line.clear();
        // A line ends only at '\n'; a '\r' before it stays in the line and is trimmed as white
        // space.
        while ((c = in.get()) != '\n') {
            if (c == -1) cutShort();
            if (++used > MaxHeaderBytes) headerError();
            line.push_back(static_cast<char>(c));
        }
        std::string_view rest(line);
        while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
        while (!rest.empty() && isSpace(rest.back())) rest.remove_suffix(1);
        if (rest.empty() || rest.front() == '#') continue;
        // The key runs to the first space or tab. When there is neither, the whole line is the key
        // and the value is empty.
        const std::string_view key = rest.substr(0, rest.find_first_of(" \t"));
        std::string_view value = rest.substr(key.size());
        while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
        if (key == "ENDHDR") break;
        if (key == "TUPLTYPE") continue;  // the depth says what a pixel holds
        const auto* known = std::find(std::begin(Keys), std::end(Keys), key);
        if (known == std::end(Keys)) headerError();
        const auto field = static_cast<std::size_t>(known - std::begin(Keys));
        // A repeated key, a missing value, or anything other than up to twelve digits is refused.
        // "WIDTH 0" passes here and fails later in checkSize.
        if (seen[field] || value.empty() || value.size() > MaxDigits ||
            !std::all_of(value.begin(), value.end(), [](char d) { return isDigit(d); }))
            headerError();
        seen[field] = true;
        std::int64_t number = 0;
        for (const char d : value) number = number * 10 + (d - '0');
        *fields[field] = number;
    }
    if (!std::all_of(std::begin(seen), std::end(seen), [](bool s) { return s; })) headerError();
    // Depth 1 is grey, 2 grey with alpha, 3 colour and 4 colour with alpha, as pixelOf reads them.
    if (header.depth < 1 || header.depth > 4 || header.maxval < 1 || header.maxval > 65535)
        headerError();
    checkSize(header);
    return header;
}

NetpbmHeader readHeader(Input& in) {
    const int p = in.get();
    const int kind = in.get();
    if (p == -1 || kind == -1) cutShort();
    // Only kinds '1' to '7' are taken, so "P8" or "Q6" is a header error, while a source of fewer
    // than two bytes is cut short.
    if (p != 'P' || kind < '1' || kind > '7') headerError();
    return kind == '7' ? readPamHeader(in) : readClassicHeader(in, kind - '0');
}

// Each sample value (0 to maxval) as 8 bits.
std::vector<std::uint8_t> scaleTable(std::int64_t maxval) {
    // The table has maxval + 1 entries, at most 65 536.
    std::vector<std::uint8_t> table(static_cast<std::size_t>(maxval) + 1);
    for (std::int64_t v = 0; v <= maxval; ++v)
        table[static_cast<std::size_t>(v)] =
            static_cast<std::uint8_t>(((v * 65535 + maxval / 2) / maxval) >> 8);
    return table;
}

// Samples of one pixel (`depth` of them, each 8 bits) as the picture holds it.
std::uint32_t pixelOf(const std::uint8_t* s, std::int64_t depth, AlphaRule transparentAs) {
    const bool colour = depth >= 3;
    const std::uint32_t r = s[0];
    // Grey depths 1 and 2 copy their one sample into all three channels.
    const std::uint32_t g = colour ? s[1] : r;
    const std::uint32_t b = colour ? s[2] : r;
    // Alpha is the last sample of depths 2 and 4; every other depth is opaque.
    const std::uint32_t alpha = depth == 2 ? s[1] : depth == 4 ? s[3] : 255;
    return transparentAs.pixel(r | g << 8 | b << 16, alpha);
}

// Plain samples: decimal numbers between white space (and comments).
class PlainNumbers {
  public:
    explicit PlainNumbers(Input& in) : in_(in) {}

    std::int64_t next(std::int64_t maxval) {
        int c = in_.get();
        for (;;) {
            if (c == '#') {
                while (c != '\n' && c != '\r' && c != -1) c = in_.get();
            } else if (isSpace(c)) {
                c = in_.get();
            } else {
                break;
            }
        }
        if (c == -1) cutShort();
        if (!isDigit(c)) throw PlatformError(messages::NetpbmDataError);
        std::int64_t value = 0;
        for (; isDigit(c); c = in_.get()) {
            value = value * 10 + (c - '0');
            // Checking inside the loop stops a long run of digits at once, since maxval is at most
            // 65535, so the value cannot overflow.
            if (value > maxval) throw PlatformError(messages::NetpbmDataError);
        }
        // A number must end at white space, a comment or the end of input, so "12x" is a data
        // error.
        if (c != -1 && !isSpace(c) && c != '#') throw PlatformError(messages::NetpbmDataError);
        return value;
    }
    // A PBM bit: '0' or '1', which need no space between them.
    int bit() {
        for (;;) {
            const int c = in_.get();
            // Plain PBM bits may run together, as in "0101", unlike plain numbers, which need
            // white space between them.
            if (c == '0' || c == '1') return c - '0';
            if (c == '#') {
                int d = c;
                while (d != '\n' && d != '\r' && d != -1) d = in_.get();
                if (d == -1) cutShort();
            } else if (c == -1) {
                cutShort();
            } else if (!isSpace(c)) {
                throw PlatformError(messages::NetpbmDataError);
            }
        }
    }

  private:
    Input& in_;
};

// One row's samples, 8 bits each, into `samples` (width * depth of them).
class RowReader {
  public:
    RowReader(Input& in, const NetpbmHeader& header)
        : in_(in), header_(header), plain_(in), table_(scaleTable(header.maxval)) {
        const auto count = static_cast<std::size_t>(header.width * header.depth);
        const std::size_t sampleBytes = header.maxval > 255 ? 2 : 1;
        // A raw bitmap packs 8 pixels to a byte and pads each row to a whole byte, so width 10
        // takes 2 bytes.
        raw_.resize(header.encoding == NetpbmHeader::Encoding::RawBits
                        ? (static_cast<std::size_t>(header.width) + 7) / 8
                        : count * sampleBytes);
    }

    void read(std::uint8_t* samples) {
        const auto count = static_cast<std::size_t>(header_.width * header_.depth);
        // For PBM, where blackIsOne holds, a 1 bit becomes sample 0 and a 0 bit becomes 255.
        const std::uint8_t black = header_.blackIsOne ? 0 : 255;
        switch (header_.encoding) {
            case NetpbmHeader::Encoding::PlainBits:
                for (std::size_t i = 0; i < count; ++i)
                    samples[i] = plain_.bit() ? black : static_cast<std::uint8_t>(255 - black);
                return;
            case NetpbmHeader::Encoding::PlainSamples:
                for (std::size_t i = 0; i < count; ++i)
                    samples[i] = table_[static_cast<std::size_t>(plain_.next(header_.maxval))];
                return;
            case NetpbmHeader::Encoding::RawBits:
                if (!in_.read(raw_.data(), raw_.size())) cutShort();
                for (std::size_t i = 0; i < count; ++i)
                    samples[i] = (raw_[i / 8] >> (7 - i % 8) & 1) != 0
                                     ? black
                                     : static_cast<std::uint8_t>(255 - black);
                return;
            case NetpbmHeader::Encoding::RawSamples:
                break;
        }
        // Raw samples come as the whole row in one read. Each is checked against maxval before the
        // table look-up, which also keeps the index in range.
        if (!in_.read(raw_.data(), raw_.size())) cutShort();
        const auto maxval = static_cast<std::uint32_t>(header_.maxval);
        if (header_.maxval > 255) {
            for (std::size_t i = 0; i < count; ++i) {
                // Two-byte samples are big-endian.
                const std::uint32_t v = std::uint32_t{raw_[2 * i]} << 8 | raw_[2 * i + 1];
                if (v > maxval) throw PlatformError(messages::NetpbmDataError);
                samples[i] = table_[v];
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                if (raw_[i] > maxval) throw PlatformError(messages::NetpbmDataError);
                samples[i] = table_[raw_[i]];
            }
        }
    }

  private:
    Input& in_;
    const NetpbmHeader& header_;
    PlainNumbers plain_;
    std::vector<std::uint8_t> table_;
    std::vector<std::uint8_t> raw_;
};

}  // namespace

NetpbmHeader readNetpbmHeader(const ReadBytes& read) {
    Input in(read);
    return readHeader(in);
}

WorkingPicture readNetpbm(const ReadBytes& read, AlphaRule transparentAs) {
    Input in(read);
    const NetpbmHeader header = readHeader(in);
    const auto width = static_cast<std::size_t>(header.width);
    const auto height = static_cast<std::size_t>(header.height);
    const auto depth = static_cast<std::size_t>(header.depth);

    // As for PNG: memory reserved up front, taken row by row, so that a file
    // that claims a large picture and ends early costs only the rows it held.
    PixelBuffer pixels;
    {
        const LazyCommit untilWritten;
        reserveLarge(pixels, width * height);
    }
    RowReader rows(in, header);
    // One row of samples is reused for every row. A row that runs short throws before any of its
    // pixels are pushed.
    std::vector<std::uint8_t> samples(width * depth);
    for (std::size_t row = 0; row < height; ++row) {
        rows.read(samples.data());
        for (std::size_t x = 0; x < width; ++x)
            pixels.push_back(pixelOf(samples.data() + x * depth, header.depth, transparentAs));
    }
    return WorkingPicture::bitmap(static_cast<std::int32_t>(width),
                                  static_cast<std::int32_t>(height), std::move(pixels));
}

}  // namespace quintarel
