/*
 * Reads and writes palettes in three text formats: GIMP, JASC-PAL, and one hexadecimal colour per
 * line. Lines turns the stream into numbered lines and keeps the current number, so any parse
 * fault thrown through its fail names that line. readPalette sends the lines to readGimp, readJasc
 * or readHex, which parse with decimalColour or hexColour and keep file order and repeats, while
 * paletteText writes the same formats. loadPaletteFile picks the format by extension before
 * opening the file.
 */
#include "palette_file.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "file_extension.h"
#include "messages.h"
#include "native_path.h"
#include "platform_error.h"

namespace quintarel {

namespace {

// A longer line is no line of a palette file.
constexpr std::size_t MaxLineBytes = 4096;

// Red goes to the low byte, green to the next and blue to the third: 248, 0, 0 gives 0xF8.
PixelColour colourOf(unsigned red, unsigned green, unsigned blue) {
    return static_cast<PixelColour>(red | green << 8 | blue << 16);
}

// Lines numbered from 1, without their line break: LF, CR LF or a CR alone,
// as editors on different systems end them. A UTF-8 byte order mark before
// the first line is no part of it.
class Lines {
  public:
    explicit Lines(std::istream& in) : in_(in) {
        constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
        for (const char mark : ByteOrderMark) {
            // peek returns the byte as a non-negative int, so each mark byte is widened through
            // unsigned char before the comparison.
            if (in_.peek() != static_cast<unsigned char>(mark)) break;
            in_.get();
        }
    }
    // Whether the file holds nothing (beside a byte order mark).
    bool empty() { return in_.peek() == std::istream::traits_type::eof(); }
    // The limit applies as the line is read: a file of one endless line
    // costs no more than the limit.
    bool next(std::string& line) {
        line.clear();
        bool any = false;
        char c;
        while (in_.get(c)) {
            any = true;
            if (c == '\n') break;
            // A CR followed by LF ends one line, not two; a CR alone ends it too.
            if (c == '\r') {
                if (in_.peek() == '\n') in_.get();
                break;
            }
            // Checked before the byte is stored, so a line of exactly MaxLineBytes passes and one
            // byte more fails; the number is raised first so the fault names the line being read.
            if (line.size() == MaxLineBytes) {
                ++number_;
                fail(messages::PaletteLineError);
            }
            line.push_back(c);
        }
        if (in_.bad()) throw PlatformError(messages::StreamReadError);
        // any tells a line from the end of input: a last line without a break still counts, and an
        // empty line returns true with an empty string.
        if (!any) return false;
        ++number_;
        return true;
    }
    [[noreturn]] void fail(messages::Text text) const {
        throw PlatformError(text, std::to_string(number_));
    }

  private:
    std::istream& in_;
    int number_ = 0;
};

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// "R G B" (0 to 255 each, blanks between); anything after the third number
// must follow a blank (a GIMP colour's name).
std::optional<PixelColour> decimalColour(std::string_view line, bool nameAllowed) {
    unsigned channel[3];
    std::size_t at = 0;
    for (unsigned& value : channel) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) return std::nullopt;
        // Parsing into unsigned refuses a sign, so "-1" fails, and a value above 255 fails too.
        const auto [end, error] =
            std::from_chars(line.data() + start, line.data() + line.size(), value);
        if (error != std::errc() || value > 255) return std::nullopt;
        at = static_cast<std::size_t>(end - line.data());
        // Each number must end at a blank or at the line's end: "3x" is no colour.
        if (at < line.size() && line[at] != ' ' && line[at] != '\t') return std::nullopt;
    }
    // A JASC line must hold nothing after the third number; a GIMP line may go on with a name.
    if (!nameAllowed && !blank(line.substr(at))) return std::nullopt;
    return colourOf(channel[0], channel[1], channel[2]);
}

std::optional<PixelColour> hexColour(std::string_view line) {
    // Callers skip blank lines, so a first non-blank character is found.
    const std::size_t start = line.find_first_not_of(" \t");
    line.remove_prefix(start);
    if (!line.empty() && line.front() == '#') line.remove_prefix(1);
    const std::size_t end = line.find_first_of(" \t");
    if (end != std::string_view::npos) {
        if (!blank(line.substr(end))) return std::nullopt;
        line = line.substr(0, end);
    }
    unsigned value = 0;
    // Exactly six digits are needed after an optional "#": "FF00" fails here.
    if (line.size() != 6) return std::nullopt;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + 6, value, 16);
    // rest catches a non-hex character inside the six, as in "FF00ZZ", where from_chars stops
    // after four digits.
    if (error != std::errc() || rest != line.data() + 6) return std::nullopt;
    return colourOf(value >> 16, (value >> 8) & 0xFF, value & 0xFF);
}

void add(std::vector<PixelColour>& colours, PixelColour colour, const Lines& lines) {
    // The limit is checked before adding, so the 65537th colour fails on its own line.
    if (colours.size() == MaxPaletteColours) lines.fail(messages::PaletteTooManyColours);
    colours.push_back(colour);
}

// The transparent slot of sprite data has no colour: a GIMP palette writes
// it as black named "clear".
constexpr std::string_view ClearName = "clear";

bool namedClear(std::string_view line, PixelColour colour) {
    const std::size_t end = line.find_last_not_of(" \t");
    // The last blank-separated word is compared: with no blank at all, npos + 1 wraps to 0 and the
    // whole trimmed line is taken.
    const std::size_t start = line.find_last_of(" \t", end) + 1;
    // Only black named "clear" becomes ClearPixel; another colour with that name stays a colour.
    return colour == 0 && end != std::string_view::npos &&
           line.substr(start, end + 1 - start) == ClearName;
}

std::vector<PixelColour> readGimp(Lines& lines) {
    std::string line;
    if (!lines.next(line) || line != "GIMP Palette") lines.fail(messages::PaletteHeadingError);
    std::vector<PixelColour> colours;
    while (lines.next(line)) {
        if (blank(line) || line.front() == '#' || line.starts_with("Name:") ||
            line.starts_with("Columns:"))
            continue;
        const auto colour = decimalColour(line, true);
        if (!colour) lines.fail(messages::PaletteLineError);
        add(colours, namedClear(line, *colour) ? ClearPixel : *colour, lines);
    }
    return colours;
}

std::vector<PixelColour> readJasc(Lines& lines) {
    std::string line;
    if (!lines.next(line) || line != "JASC-PAL") lines.fail(messages::PaletteHeadingError);
    if (!lines.next(line) || line != "0100") lines.fail(messages::PaletteHeadingError);
    unsigned count = 0;
    if (!lines.next(line)) lines.fail(messages::PaletteHeadingError);
    // The count line must be digits only, with no blanks around them.
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), count);
    if (error != std::errc() || end != line.data() + line.size())
        lines.fail(messages::PaletteHeadingError);
    // A count above the limit fails before any colour is read; it also bounds the colours read,
    // since each one past the count fails.
    if (count > MaxPaletteColours) lines.fail(messages::PaletteTooManyColours);
    std::vector<PixelColour> colours;
    while (lines.next(line)) {
        if (blank(line)) continue;
        // A colour past the count fails on that line: count 1 followed by two colours names the
        // fifth line.
        if (colours.size() == count) lines.fail(messages::PaletteCountError);
        const auto colour = decimalColour(line, false);
        if (!colour) lines.fail(messages::PaletteLineError);
        colours.push_back(*colour);
    }
    // Too few colours fail at the end, naming the last line read.
    if (colours.size() != count) lines.fail(messages::PaletteCountError);
    return colours;
}

std::vector<PixelColour> readHex(Lines& lines) {
    std::string line;
    std::vector<PixelColour> colours;
    while (lines.next(line)) {
        if (blank(line)) continue;
        const auto colour = hexColour(line);
        if (!colour) lines.fail(messages::PaletteLineError);
        add(colours, *colour, lines);
    }
    return colours;
}

void channels(PixelColour colour, unsigned (&rgb)[3]) {
    const auto c = static_cast<std::uint32_t>(colour);
    rgb[0] = c & 0xFF;
    rgb[1] = (c >> 8) & 0xFF;
    rgb[2] = (c >> 16) & 0xFF;
}

}  // namespace

std::optional<PaletteFormat> paletteFormatFor(std::string_view fileName) {
    const std::string extension = lowerExtension(fileName);
    if (extension == "gpl") return PaletteFormat::Gimp;
    if (extension == "pal") return PaletteFormat::Jasc;
    if (extension == "hex") return PaletteFormat::Hex;
    return std::nullopt;
}

std::string_view paletteExtensionsShown() { return ".gpl, .pal, .hex"; }

std::string paletteText(PaletteFormat format, const std::vector<PixelColour>& colours,
                        std::string_view name) {
    std::string text;
    char line[64];
    unsigned rgb[3];
    switch (format) {
        case PaletteFormat::Gimp:
            text = "GIMP Palette\nName: " + std::string(name) + "\nColumns: 16\n#\n";
            for (std::size_t i = 0; i < colours.size(); ++i) {
                channels(colours[i], rgb);
                // ClearPixel is written as black named "clear", so readGimp turns it back into
                // ClearPixel; other entries get a slot number counted from 1.
                if (colours[i] == ClearPixel)
                    std::snprintf(line, sizeof line, "  0   0   0\t%s\n", ClearName.data());
                else
                    std::snprintf(line, sizeof line, "%3u %3u %3u\tslot %zu\n", rgb[0], rgb[1],
                                  rgb[2], i + 1);
                text += line;
            }
            break;
        case PaletteFormat::Jasc:
            text = "JASC-PAL\r\n0100\r\n" + std::to_string(colours.size()) + "\r\n";
            for (const PixelColour colour : colours) {
                channels(colour, rgb);
                std::snprintf(line, sizeof line, "%u %u %u\r\n", rgb[0], rgb[1], rgb[2]);
                text += line;
            }
            break;
        case PaletteFormat::Hex:
            for (const PixelColour colour : colours) {
                channels(colour, rgb);
                std::snprintf(line, sizeof line, "%02X%02X%02X\n", rgb[0], rgb[1], rgb[2]);
                text += line;
            }
            break;
    }
    return text;
}

std::vector<PixelColour> readPalette(PaletteFormat format, std::istream& in) {
    // Lines drops the byte order mark first, so a file holding only the mark counts as empty.
    Lines lines(in);
    // An empty file has no line to blame: it simply holds no colour.
    if (lines.empty()) throw PlatformError(messages::PaletteNoColours);
    std::vector<PixelColour> colours;
    switch (format) {
        case PaletteFormat::Gimp:
            colours = readGimp(lines);
            break;
        case PaletteFormat::Jasc:
            colours = readJasc(lines);
            break;
        case PaletteFormat::Hex:
            colours = readHex(lines);
            break;
    }
    if (colours.empty()) throw PlatformError(messages::PaletteNoColours);
    return colours;
}

std::vector<PixelColour> loadPaletteFile(const std::string& fileName) {
    const auto format = paletteFormatFor(fileName);
    if (!format) throw PlatformError(messages::UnknownPaletteExtension, fileExtension(fileName));
    // The error_code form keeps is_regular_file from throwing: a missing file or a directory
    // becomes CannotOpen.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error))
        throw PlatformError(messages::CannotOpen, fileName);
    // Binary mode hands CR bytes to Lines unchanged, which ends lines itself.
    std::ifstream in(nativePath(fileName), std::ios::binary);
    if (!in) throw PlatformError(messages::CannotOpen, fileName);
    return readPalette(*format, in);
}

}  // namespace quintarel
