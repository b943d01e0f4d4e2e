#include "listing_reader.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "addend_text.h"
#include "large_buffer.h"
#include "listing_fault.h"
#include "listing_line_source.h"
#include "listing_numbers.h"
#include "listing_vocabulary.h"
#include "messages.h"
#include "picture_limits.h"
#include "rtf_text_reader.h"

namespace quintarel {

namespace {

// A line kept from the first reading, whose view does not last.
struct KeptLine {
    std::string text;
    std::size_t number = 0;
};

ListingPlace lineAt(const KeptLine& line) { return {line.number, 0}; }
ListingPlace lineAt(std::size_t number) { return {number, 0}; }

// The comma-separated fields after "Data ".
std::vector<std::string_view> sizeFields(std::string_view text) {
    std::vector<std::string_view> fields;
    if (!text.starts_with(DataPrefix)) return fields;
    text.remove_prefix(DataPrefix.size());
    for (;;) {
        const std::size_t comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        text.remove_prefix(comma + 1);
    }
}

// Plain decimal digits, as the programs write sizes and counts.
std::optional<std::int64_t> plainNumber(std::string_view field) {
    if (field.empty() || field.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct Size {
    std::int32_t width;
    std::int32_t height;
    std::size_t pixels;
};

// The first phase: the size, checked against the bitmap limits.
Size checkedSize(const KeptLine& line, std::string_view widthField, std::string_view heightField,
                 messages::Text sizeLineMessage) {
    const auto width = plainNumber(widthField);
    const auto height = plainNumber(heightField);
    if (!width || !height) throwListingFault(lineAt(line), sizeLineMessage);
    if (*width < 1 || *height < 1 || *width > MaxPictureSide || *height > MaxPictureSide ||
        *width * *height > MaxPicturePixels)
        throwListingFault(lineAt(line), messages::ListingSizeBeyondLimits,
                          {widthField, heightField});
    return {static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height),
            static_cast<std::size_t>(*width * *height)};
}

// The direct listing's size line.
Size directSizeOf(const KeptLine& line) {
    const auto fields = sizeFields(line.text);
    if (fields.size() != 2) throwListingFault(lineAt(line), messages::ListingDirectSizeLine);
    return checkedSize(line, fields[0], fields[1], messages::ListingDirectSizeLine);
}

struct IndexedSize {
    Size size;
    std::int64_t count;
    std::int64_t addend;
};

// The indexed listing's size line: size, colour count and addend.
IndexedSize indexedSizeOf(const KeptLine& line) {
    const auto fields = sizeFields(line.text);
    if (fields.size() != 4) throwListingFault(lineAt(line), messages::ListingIndexedSizeLine);
    const Size size = checkedSize(line, fields[0], fields[1], messages::ListingIndexedSizeLine);
    const auto count = plainNumber(fields[2]);
    if (!count) throwListingFault(lineAt(line), messages::ListingIndexedSizeLine);
    if (*count < 1 || *count > ColourTableSize)
        throwListingFault(lineAt(line), messages::ListingCountOutOfRange);
    const auto addend = parseAddendText(fields[3]);
    if (!addend) throwListingFault(lineAt(line), messages::ListingAddendNotInteger, {fields[3]});
    // As the listing checks it, so that hexadecimal numbers have 2 digits.
    if (*addend + *count > ColourTableSize)
        throwListingFault(lineAt(line), messages::ListingAddendTooLarge);
    return {size, *count, *addend};
}

// The "Rem " line before an indexed listing's colour table.
void checkTableRem(const KeptLine& line) {
    if (!isRemLine(line.text)) throwListingFault(lineAt(line), messages::ListingRemExpected);
}

// A run of "Data " lines, as the first reading sees it.
struct DataRun {
    std::size_t first = 0;  // its first line, counted among the lines with text
    std::size_t count = 0;
    bool anyComma = false;
    std::size_t lastNumber = 0;  // the last line's number in the file
    std::string onlyText;        // the text of its line when it has just one
    // The line that ended it; 0 at the end of the listing.
    std::size_t endNumber = 0;
    bool endsAtRem = false;
};

// How a listing is laid out: its first lines and its runs of "Data " lines.
// Only a few lines are kept, whatever its length.
struct Layout {
    std::vector<KeptLine> head;  // the first lines, up to 3
    std::size_t lines = 0;       // lines with text
    std::size_t lastNumber = 0;  // the number of the last of them
    DataRun table;               // indexed only
    DataRun pixels;
};

// Follows one run from line `run.first`: `stopAtRem` lets a "Rem " line end it.
class RunWatch {
  public:
    RunWatch(DataRun& run, bool stopAtRem) : run_(run), stopAtRem_(stopAtRem) {}
    // Line `index` among the lines with text; true once the run has ended.
    bool look(std::size_t index, const ListingLine& line) {
        if (ended_ || index < run_.first) return ended_;
        if (!isDataLine(line.text)) {
            ended_ = true;
            run_.endNumber = line.number;
            run_.endsAtRem = stopAtRem_ && isRemLine(line.text);
            return true;
        }
        ++run_.count;
        run_.anyComma = run_.anyComma || line.text.find(',') != std::string_view::npos;
        run_.lastNumber = line.number;
        if (run_.count == 1) run_.onlyText = line.text;
        return false;
    }
    bool ended() const { return ended_; }

  private:
    DataRun& run_;
    bool stopAtRem_;
    bool ended_ = false;
};

// The first reading: every line is read (so that a fault of the bytes
// anywhere comes first, as when the listing was read whole), and the runs
// are followed. The first lines are judged as soon as they are read (the
// first line, the size line, an indexed listing's "Rem " before its table),
// so that bytes that are no listing are refused before more is read.
Layout layoutOf(ListingLineSource& source) {
    Layout layout;
    ListingLine line;
    if (!source.next(line)) throwListingFault({}, messages::ListingEmpty);
    const bool indexed = isRemLine(line.text);
    if (!indexed && !isDataLine(line.text))
        throwListingFault(lineAt(line.number), messages::ListingNotAListing);
    layout.table.first = 3;
    layout.pixels.first = 1;
    RunWatch table(layout.table, true);
    RunWatch pixels(layout.pixels, false);
    bool pixelsFollow = !indexed;  // an indexed listing's pixel run follows its table's "Rem "
    do {
        const std::size_t index = layout.lines++;
        layout.lastNumber = line.number;
        if (index < 3) {
            layout.head.push_back({std::string(line.text), line.number});
            if (index == 0 && !indexed)
                source.limitTo(listingBytesAtMost(directSizeOf(layout.head[0]).pixels));
            if (index == 1 && indexed)
                source.limitTo(listingBytesAtMost(indexedSizeOf(layout.head[1]).size.pixels));
            if (index == 2 && indexed) checkTableRem(layout.head[2]);
        }
        if (indexed && index >= 3 && !table.ended()) {
            if (table.look(index, line) && layout.table.endsAtRem) {
                layout.pixels.first = index + 1;
                pixelsFollow = true;
            }
            continue;
        }
        if (pixelsFollow) pixels.look(index, line);
    } while (source.next(line));
    return layout;
}

// The lines of one run, handed out in the second reading.
class RunLines final : public ListingLineFeed {
  public:
    RunLines(ListingLineSource& source, std::size_t count) : source_(source), left_(count) {}
    bool next(ListingLine& line) override {
        if (left_ == 0 || !source_.next(line)) return false;
        --left_;
        return true;
    }

  private:
    ListingLineSource& source_;
    std::size_t left_;
};

void skipLines(ListingLineSource& source, std::size_t count) {
    ListingLine line;
    for (std::size_t i = 0; i < count && source.next(line); ++i) {
    }
}

// Puts the pixels of the second phase into a picture of the listed size.
// Its memory is taken page by page as pixels arrive, so a listing that
// claims more than it holds costs what it holds.
class PixelCollector {
  public:
    PixelCollector(const Size& size, const ListingReadOptions& options)
        : size_(size), options_(options) {
        const LazyCommit untilWritten;
        pixels_.resize(size.pixels);
    }
    void add(PixelColour colour, bool zeroWord, const SectionNumbers& numbers) {
        if (count_ == size_.pixels)
            throwListingFault(numbers.place(), messages::ListingTooManyPixels,
                              {std::to_string(size_.pixels)});
        pixels_[count_++] = zeroWord && options_.transparentColour
                                ? storedPixel(*options_.transparentColour)
                                : static_cast<std::uint32_t>(colour);
        if (options_.transparentFlags) zeroWords_.push_back(zeroWord ? 1 : 0);
    }
    // The colour words `numbers` gave last, `count` of them from place()
    // on; whether any has the sprite flag.
    bool addWords(const std::uint16_t* words, std::size_t count, const SectionNumbers& numbers) {
        if (count > size_.pixels - count_) {
            const ListingPlace first = numbers.place();
            throwListingFault({first.line, first.column + 4 * (size_.pixels - count_)},
                              messages::ListingTooManyPixels, {std::to_string(size_.pixels)});
        }
        std::uint16_t flags = 0;
        std::uint32_t* to = pixels_.data() + count_;
        if (!options_.transparentColour && !options_.transparentFlags) {
            for (std::size_t i = 0; i < count; ++i) {
                flags |= words[i];
                to[i] = static_cast<std::uint32_t>(colourOfWord(words[i]));
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                flags |= words[i];
                const bool zeroWord = words[i] == 0;
                to[i] = zeroWord && options_.transparentColour
                            ? storedPixel(*options_.transparentColour)
                            : static_cast<std::uint32_t>(colourOfWord(words[i]));
                if (options_.transparentFlags) zeroWords_.push_back(zeroWord ? 1 : 0);
            }
        }
        count_ += count;
        return (flags & SpriteFlag) != 0;
    }
    // Fails unless every pixel was listed; `last` is the number of the last line read.
    void finish(ListingPicture& out, std::size_t last, bool sprite) {
        if (count_ != size_.pixels)
            throwListingFault(lineAt(last), messages::ListingTooFewPixels,
                              {std::to_string(count_), std::to_string(size_.pixels)});
        sprite = sprite || options_.spriteData;
        out.sprite = sprite;
        out.picture = WorkingPicture::bitmap(size_.width, size_.height, std::move(pixels_));
        if (sprite && std::find(zeroWords_.begin(), zeroWords_.end(), 1) != zeroWords_.end())
            out.transparent = std::move(zeroWords_);
    }

  private:
    Size size_;
    const ListingReadOptions& options_;
    PixelBuffer pixels_;
    std::size_t count_ = 0;
    std::vector<std::uint8_t> zeroWords_;
};

// The data lines' faults, in the order a reading from the top meets them.
void checkRunEnd(const DataRun& run) {
    if (run.endNumber != 0 && !run.endsAtRem)
        throwListingFault(lineAt(run.endNumber), messages::ListingDataExpected);
}

ListingPicture readDirect(ListingLineSource& source, const Layout& layout,
                          const ListingReadOptions& options) {
    const KeptLine& sizeLine = layout.head[0];
    const Size size = directSizeOf(sizeLine);
    const DataRun& run = layout.pixels;
    checkRunEnd(run);

    // Decimal data lines carry commas, except for a single number, which
    // then has other than the 4 digits of a hexadecimal word.
    bool decimal = run.anyComma;
    if (!decimal && run.count == 1) {
        const std::string_view t =
            std::string_view(run.onlyText).substr(std::min(DataPrefix.size(), run.onlyText.size()));
        decimal = t.size() != 4 && t.size() <= 5 &&
                  std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    ListingPicture out;
    out.kind = ListingKind::Direct;
    out.hexadecimal = !decimal;
    PixelCollector pixels(size, options);
    source.rewind();
    skipLines(source, run.first);
    RunLines lines(source, run.count);
    SectionNumbers numbers(lines,
                           decimal ? NumberForm::DecimalColourWord : NumberForm::HexColourWord);
    bool sprite = false;
    for (;;) {
        // A line's words at a time; next() takes one where they stop.
        std::uint16_t words[256];
        if (const std::size_t count = numbers.nextHexWords(words, std::size(words))) {
            sprite = pixels.addWords(words, count, numbers) || sprite;
            continue;
        }
        const auto value = numbers.next();
        if (!value) break;
        const auto word = static_cast<ColourWord>(*value);
        sprite = sprite || (word & SpriteFlag) != 0;
        pixels.add(colourOfWord(word), word == 0, numbers);
    }
    pixels.finish(out, run.count == 0 ? sizeLine.number : run.lastNumber, sprite);
    return out;
}

ListingPicture readIndexed(ListingLineSource& source, const Layout& layout,
                           const ListingReadOptions& options) {
    // Rem, size line, Rem, table lines, Rem, pixel lines.
    const auto endsEarly = [&]() {
        throwListingFault({}, messages::ListingEndsEarly, {std::to_string(layout.lastNumber)});
    };
    if (layout.lines < 2) endsEarly();
    const KeptLine& sizeLine = layout.head[1];
    const IndexedSize head = indexedSizeOf(sizeLine);
    const Size size = head.size;
    const auto fields = sizeFields(sizeLine.text);
    const auto count = head.count;
    const std::int64_t addend = head.addend;

    if (layout.lines < 3) endsEarly();
    checkTableRem(layout.head[2]);
    const DataRun& tableRun = layout.table;
    checkRunEnd(tableRun);
    if (tableRun.endNumber == 0) endsEarly();  // no "Rem " before the pixels
    const DataRun& pixelRun = layout.pixels;
    checkRunEnd(pixelRun);

    // A decimal table always carries commas: its section ends with one.
    const bool decimal = tableRun.anyComma;
    std::vector<ColourWord> table;
    std::size_t words = 0;
    bool sprite = false;
    source.rewind();
    skipLines(source, tableRun.first);
    {
        RunLines lines(source, tableRun.count);
        SectionNumbers tableNumbers(
            lines, decimal ? NumberForm::DecimalColourWord : NumberForm::HexColourWord);
        while (const auto value = tableNumbers.next()) {
            const auto word = static_cast<ColourWord>(*value);
            if (++words <= static_cast<std::size_t>(ColourTableSize)) table.push_back(word);
            sprite = sprite || (word & SpriteFlag) != 0;
        }
    }
    if (words != static_cast<std::size_t>(count))
        throwListingFault(lineAt(sizeLine), messages::ListingCountMismatch,
                          {fields[2], std::to_string(words)});

    ListingPicture out;
    out.kind = ListingKind::Indexed;
    out.hexadecimal = !decimal;
    PixelCollector pixels(size, options);
    const std::int64_t high = addend + count - 1;
    skipLines(source, 1);  // the pixels' "Rem " line
    RunLines lines(source, pixelRun.count);
    SectionNumbers numbers(lines, decimal ? NumberForm::DecimalPixel : NumberForm::HexPixel, addend,
                           high);
    while (const auto value = numbers.next()) {
        if (*value < addend || *value > high)
            throwListingFault(
                numbers.place(), messages::ListingOutsideTable,
                {std::to_string(*value), std::to_string(addend), std::to_string(high)});
        const ColourWord word = table[static_cast<std::size_t>(*value - addend)];
        pixels.add(colourOfWord(word), word == 0, numbers);
    }
    pixels.finish(out, pixelRun.count == 0 ? tableRun.endNumber : pixelRun.lastNumber, sprite);
    return out;
}

}  // namespace

ListingPicture readListing(ListingLineSource& lines, const ListingReadOptions& options) {
    const Layout layout = layoutOf(lines);
    if (isRemLine(layout.head[0].text)) return readIndexed(lines, layout, options);
    return readDirect(lines, layout, options);
}

ListingPicture readListing(std::string_view bytes, bool spriteData) {
    std::string rtfText;
    std::string_view text = bytes;
    if (isRtfDocument(bytes)) {
        rtfText = rtfPlainText(bytes);
        text = rtfText;
    }
    TextLines lines(text);
    ListingReadOptions options;
    options.spriteData = spriteData;
    return readListing(lines, options);
}

ListingPicture readListing(ListingBytes& bytes, const ListingReadOptions& options) {
    {
        StreamLines lines(bytes);
        if (!isRtfDocument(lines.start(5)))  // as many bytes as "{\rtf"
            return readListing(lines, options);
    }
    // An RTF document is read as its text, in pieces. Its groups are checked
    // over the whole document first, so that a document that does not
    // balance says so before any of its lines is looked at.
    {
        RtfTextBytes check(bytes);
        std::vector<char> piece(std::size_t{64} << 10);
        while (check.read(piece.data(), piece.size()) > 0) {
        }
    }
    RtfTextBytes text(bytes);
    StreamLines textLines(text);
    return readListing(textLines, options);
}

}  // namespace quintarel
