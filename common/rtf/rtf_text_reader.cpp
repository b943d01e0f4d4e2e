#include "rtf_text_reader.h"

#include <cstdint>

#include "messages.h"
#include "platform_error.h"
#include "utf8.h"

namespace quintarel {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void unbalanced() { throw PlatformError(messages::RtfUnbalanced); }

// Groups whose content is not text of the document.
bool isSkippedDestination(std::string_view word) {
    constexpr std::string_view Skipped[] = {"fonttbl", "colortbl", "stylesheet", "info",
                                            "pict",    "header",   "footer"};
    for (auto s : Skipped)
        if (word == s) return true;
    return false;
}

class Reader {
  public:
    explicit Reader(std::string_view rtf) : rtf_(rtf) {}

    std::string text() {
        int depth = 0;
        while (pos_ < rtf_.size()) {
            const char c = rtf_[pos_];
            if (c == '{') {
                ++pos_;
                ++depth;
                if (opensSkippedGroup()) {
                    skipGroup();
                    --depth;
                }
            } else if (c == '}') {
                ++pos_;
                if (--depth == 0) return std::move(out_);  // anything after the document is ignored
                if (depth < 0) unbalanced();
            } else if (c == '\\') {
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                ++pos_;  // line breaks of the RTF source are not text
            } else {
                ++pos_;
                if (depth == 0) unbalanced();  // text outside the document's group
                character(static_cast<unsigned char>(c) < 0x80 ? static_cast<char32_t>(c)
                                                               : ReplacementCharacter);
            }
        }
        unbalanced();
    }

  private:
    // A character of the text; the first ones after a \uN are its fallback.
    void character(char32_t c) {
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        appendUtf8(out_, c);
    }

    void controlSequence() {
        ++pos_;  // the backslash
        if (pos_ >= rtf_.size()) unbalanced();
        const char c = rtf_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            if (c == '\\' || c == '{' || c == '}') {
                character(static_cast<char32_t>(c));
            } else if (c == '\'') {
                const int high = pos_ < rtf_.size() ? hexValue(rtf_[pos_]) : -1;
                const int low = pos_ + 1 < rtf_.size() ? hexValue(rtf_[pos_ + 1]) : -1;
                if (high < 0 || low < 0) return;  // not an escape: nothing to take
                pos_ += 2;
                const int byte = high * 16 + low;
                // Bytes above 0x7F belong to the code page; a listing never holds them.
                character(byte < 0x80 ? static_cast<char32_t>(byte) : ReplacementCharacter);
            } else if (c == '\r' || c == '\n') {
                endParagraph();
            } else if (c == '~') {
                character(' ');
            }
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < rtf_.size() && isLetter(rtf_[pos_])) ++pos_;
        const std::string_view word = rtf_.substr(start, pos_ - start);
        bool hasParameter = false;
        std::int64_t parameter = 0;
        bool negative = false;
        if (pos_ < rtf_.size() && rtf_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        while (pos_ < rtf_.size() && isDigit(rtf_[pos_])) {
            hasParameter = true;
            if (parameter < 1000000) parameter = parameter * 10 + (rtf_[pos_] - '0');
            ++pos_;
        }
        if (negative) parameter = -parameter;
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word

        if (word == "par" || word == "line") {
            endParagraph();
        } else if (word == "tab") {
            character('\t');
        } else if (word == "uc" && hasParameter) {
            fallbackCount_ = parameter < 0 ? 0 : static_cast<int>(parameter);
        } else if (word == "u" && hasParameter) {
            unicodeUnit(static_cast<std::uint16_t>(static_cast<std::int32_t>(parameter)));
        }
    }

    void unicodeUnit(std::uint16_t unit) {
        fallbackLeft_ = 0;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_ != 0) {
            appendUtf8(out_, 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
                                 (unit - 0xDC00));
            highSurrogate_ = 0;
        } else {
            appendUtf8(out_, unit >= 0xD800 && unit <= 0xDFFF ? ReplacementCharacter : unit);
            highSurrogate_ = 0;
        }
        fallbackLeft_ = fallbackCount_;
    }

    void endParagraph() {
        fallbackLeft_ = 0;
        out_ += '\n';
    }

    // After a "{": true when the group is a destination that holds no text.
    bool opensSkippedGroup() const {
        if (pos_ + 1 >= rtf_.size() || rtf_[pos_] != '\\') return false;
        if (rtf_[pos_ + 1] == '*') return true;
        std::size_t end = pos_ + 1;
        while (end < rtf_.size() && isLetter(rtf_[end])) ++end;
        return isSkippedDestination(rtf_.substr(pos_ + 1, end - pos_ - 1));
    }

    // Moves past the "}" that closes the group just opened.
    void skipGroup() {
        int depth = 1;
        while (pos_ < rtf_.size()) {
            const char c = rtf_[pos_++];
            if (c == '\\') {
                ++pos_;  // an escaped brace or backslash does not count
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                return;
            }
        }
        unbalanced();
    }

    std::string_view rtf_;
    std::size_t pos_ = 0;
    std::string out_;
    int fallbackCount_ = 1;
    int fallbackLeft_ = 0;
    std::uint16_t highSurrogate_ = 0;
};

}  // namespace

bool isRtfDocument(std::string_view bytes) { return bytes.starts_with("{\\rtf"); }

std::string rtfPlainText(std::string_view rtf) { return Reader(rtf).text(); }

}  // namespace quintarel
