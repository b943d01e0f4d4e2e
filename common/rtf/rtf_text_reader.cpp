#include "rtf_text_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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

// The document's bytes: a whole text, or pieces read as the reader needs
// them. The reader looks at most a few bytes ahead of where it stands, so
// only a piece and those bytes are ever held.
class Input {
  public:
    explicit Input(std::string_view whole) : data_(whole) {}
    explicit Input(RtfTextStream::ReadMore more) : more_(std::move(more)) {}
    Input(const Input&) = delete;  // the view may point into what is held
    Input& operator=(const Input&) = delete;

    // True when there is a byte `ahead` places on from here (read as needed).
    bool has(std::size_t ahead) {
        while (pos_ + ahead >= data_.size())
            if (!fill()) return false;
        return true;
    }
    // After has(ahead).
    char at(std::size_t ahead) const { return data_[pos_ + ahead]; }
    void skip(std::size_t count) { pos_ += count; }

  private:
    bool fill() {
        if (!more_ || atEnd_) return false;
        held_.erase(0, pos_);  // what is behind is never looked at again
        pos_ = 0;
        const std::size_t had = held_.size();
        held_.resize(had + PieceBytes);
        const std::size_t got = more_(held_.data() + had, PieceBytes);
        held_.resize(had + got);
        data_ = held_;
        atEnd_ = got == 0;
        return got > 0;
    }

    static constexpr std::size_t PieceBytes = std::size_t{1} << 20;

    std::string_view data_;  // the whole text, or what is held of it
    RtfTextStream::ReadMore more_;
    std::string held_;
    std::size_t pos_ = 0;
    bool atEnd_ = false;
};

// Longer than any control word the reader acts on: a longer one is ignored
// without being held.
constexpr std::size_t LongestWord = 32;

}  // namespace

class RtfTextStream::Reader {
  public:
    explicit Reader(std::string_view whole) : in_(whole) {}
    explicit Reader(ReadMore more) : in_(std::move(more)) {}

    // Reads on by one piece of the document (a character, a control word or
    // a group brace; a skipped group whole), adding its text to `out`;
    // false once the document's group has closed. Anything after the
    // document is ignored.
    bool step(std::string& out) {
        if (done_) return false;
        out_ = &out;
        if (!in_.has(0)) unbalanced();
        const char c = in_.at(0);
        if (c == '{') {
            in_.skip(1);
            ++depth_;
            if (opensSkippedGroup()) {
                skipGroup();
                --depth_;
            }
        } else if (c == '}') {
            in_.skip(1);
            if (--depth_ == 0) {
                done_ = true;
                return false;
            }
            if (depth_ < 0) unbalanced();
        } else if (c == '\\') {
            controlSequence();
        } else if (c == '\r' || c == '\n') {
            in_.skip(1);  // line breaks of the RTF source are not text
        } else {
            in_.skip(1);
            if (depth_ == 0) unbalanced();  // text outside the document's group
            character(static_cast<unsigned char>(c) < 0x80 ? static_cast<char32_t>(c)
                                                           : ReplacementCharacter);
        }
        return true;
    }

  private:
    // A character of the text; the first ones after a \uN are its fallback.
    void character(char32_t c) {
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        appendUtf8(*out_, c);
    }

    void controlSequence() {
        in_.skip(1);  // the backslash
        if (!in_.has(0)) unbalanced();
        const char c = in_.at(0);
        if (!isLetter(c)) {
            in_.skip(1);
            if (c == '\\' || c == '{' || c == '}') {
                character(static_cast<char32_t>(c));
            } else if (c == '\'') {
                const int high = in_.has(0) ? hexValue(in_.at(0)) : -1;
                const int low = in_.has(1) ? hexValue(in_.at(1)) : -1;
                if (high < 0 || low < 0) return;  // not an escape: nothing to take
                in_.skip(2);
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
        std::string word;
        while (in_.has(0) && isLetter(in_.at(0))) {
            if (word.size() <= LongestWord) word += in_.at(0);
            in_.skip(1);
        }
        bool hasParameter = false;
        std::int64_t parameter = 0;
        bool negative = false;
        if (in_.has(0) && in_.at(0) == '-') {
            negative = true;
            in_.skip(1);
        }
        while (in_.has(0) && isDigit(in_.at(0))) {
            hasParameter = true;
            if (parameter < 1000000) parameter = parameter * 10 + (in_.at(0) - '0');
            in_.skip(1);
        }
        if (negative) parameter = -parameter;
        if (in_.has(0) && in_.at(0) == ' ') in_.skip(1);  // the delimiter belongs to the word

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
            appendUtf8(*out_, 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
                                  (unit - 0xDC00));
            highSurrogate_ = 0;
        } else {
            appendUtf8(*out_, unit >= 0xD800 && unit <= 0xDFFF ? ReplacementCharacter : unit);
            highSurrogate_ = 0;
        }
        fallbackLeft_ = fallbackCount_;
    }

    void endParagraph() {
        fallbackLeft_ = 0;
        *out_ += '\n';
    }

    // After a "{": true when the group is a destination that holds no text.
    bool opensSkippedGroup() {
        if (!in_.has(1) || in_.at(0) != '\\') return false;
        if (in_.at(1) == '*') return true;
        std::string word;
        for (std::size_t at = 1; in_.has(at) && isLetter(in_.at(at)) && word.size() <= LongestWord;
             ++at)
            word += in_.at(at);
        return isSkippedDestination(word);
    }

    // Moves past the "}" that closes the group just opened.
    void skipGroup() {
        int depth = 1;
        while (in_.has(0)) {
            const char c = in_.at(0);
            in_.skip(1);
            if (c == '\\') {
                if (in_.has(0)) in_.skip(1);  // an escaped brace or backslash does not count
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                return;
            }
        }
        unbalanced();
    }

    Input in_;
    std::string* out_ = nullptr;
    int depth_ = 0;
    bool done_ = false;
    int fallbackCount_ = 1;
    int fallbackLeft_ = 0;
    std::uint16_t highSurrogate_ = 0;
};

RtfTextStream::RtfTextStream(ReadMore more) : reader_(std::make_unique<Reader>(std::move(more))) {}

RtfTextStream::~RtfTextStream() = default;

std::size_t RtfTextStream::read(char* into, std::size_t length) {
    while (text_.size() - given_ < length && reader_->step(text_)) {
    }
    const std::size_t count = std::min(length, text_.size() - given_);
    std::memcpy(into, text_.data() + given_, count);
    given_ += count;
    if (given_ == text_.size()) {
        text_.clear();
        given_ = 0;
    }
    return count;
}

bool isRtfDocument(std::string_view bytes) { return bytes.starts_with("{\\rtf"); }

std::string rtfPlainText(std::string_view rtf) {
    RtfTextStream::Reader reader(rtf);
    std::string text;
    while (reader.step(text)) {
    }
    return text;
}

}  // namespace quintarel
