#include "rtf_writer.h"

#include <cstdint>
#include <cstdio>

#include "utf8.h"

namespace quintarel {

namespace {

// Code page 932 with the window font, "ＭＳ Ｐゴシック" in its Shift-JIS bytes,
// 9 points (12 pixels at 96 dpi). \uc1: one fallback character after each \uN.
constexpr std::string_view Header =
    "{\\rtf1\\ansi\\ansicpg932\\deff0\\uc1"
    "{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 "
    "\\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\n"
    "\\pard\\f0\\fs18 ";
// Closes the group that the header's first "{" opens.
constexpr std::string_view Footer = "}\n";

void appendUnicode(std::string& out, std::uint32_t unit) {
    // RTF takes \uN as a signed 16-bit number.
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "\\u%d?",
                                static_cast<int>(static_cast<std::int16_t>(unit)));
    out.append(buffer, static_cast<std::size_t>(n));
}

// Printable ASCII other than the three characters RTF treats specially.
bool plain(char c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}'; }

void appendEscaped(std::string& out, std::string_view line) {
    for (std::size_t pos = 0; pos < line.size();) {
        // Listings are plain ASCII: copy such runs whole.
        std::size_t run = pos;
        while (run < line.size() && plain(line[run])) ++run;
        if (run != pos) {
            // A run is copied whole; a run of zero length falls through to the code point at pos.
            out.append(line, pos, run - pos);
            pos = run;
            continue;
        }
        // Reads one UTF-8 character and moves pos past it.
        const char32_t c = nextCodePoint(line, pos);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            // A control character becomes a two-digit hex escape, so 0x01 becomes \'01.
            std::snprintf(buffer, sizeof buffer, "\\'%02x", static_cast<unsigned>(c));
            out += buffer;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x10000) {
            appendUnicode(out, c);
        } else {
            // Code points above U+FFFF are split into a surrogate pair. U+1F600 gives v = 0xF600,
            // high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
            const std::uint32_t v = c - 0x10000;
            appendUnicode(out, 0xD800 + (v >> 10));
            appendUnicode(out, 0xDC00 + (v & 0x3FF));
        }
    }
}

}  // namespace

std::string_view rtfHeader() { return Header; }
std::string_view rtfFooter() { return Footer; }

void appendRtfParagraph(std::string& out, std::string_view line) {
    appendEscaped(out, line);
    // Every line ends a paragraph, so an empty line still yields one, and reading it back gives a
    // blank line.
    out += "\\par\n";
}

std::string rtfDocument(const std::vector<std::string_view>& lines) {
    std::size_t size = Header.size() + Footer.size();
    // Six bytes per line cover the "\par" and line break that end each paragraph. The extra eighth
    // reserved below leaves some room for escapes.
    for (auto line : lines) size += line.size() + 6;
    std::string out;
    out.reserve(size + size / 8);
    out += Header;
    for (auto line : lines) appendRtfParagraph(out, line);
    out += Footer;
    return out;
}

}  // namespace quintarel
