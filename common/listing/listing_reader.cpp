#include "listing_reader.h"

#include <algorithm>
#include <optional>
#include <string>

#include "addend_text.h"
#include "large_buffer.h"
#include "listing_fault.h"
#include "listing_numbers.h"
#include "listing_vocabulary.h"
#include "messages.h"
#include "picture_limits.h"
#include "rtf_text_reader.h"

namespace quintarel {

namespace {

ListingPlace lineAt(const ListingLine& line) { return {line.number, 0}; }

// The lines that hold text, each without its line end and trailing blanks.
std::vector<ListingLine> listingLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark
    std::vector<ListingLine> lines;
    // Counted first, so that a long listing's lines are never grown and copied.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == text.size() ? end : end + 1);
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.empty()) lines.push_back({line, number});
    }
    return lines;
}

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
Size checkedSize(const ListingLine& line, std::string_view widthField, std::string_view heightField,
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

// Collects the pixels of the second phase. Memory grows with the pixels the
// listing really holds, never past its size.
class PixelCollector {
  public:
    // `spriteData`: taken as sprite data whatever its words hold.
    PixelCollector(const Size& size, std::size_t textBytes, bool spriteData)
        : size_(size), spriteData_(spriteData) {
        pixels_.reserve(std::min(size.pixels, textBytes));
    }
    void add(PixelColour colour, bool zeroWord, const SectionNumbers& numbers) {
        if (pixels_.size() == size_.pixels)
            throwListingFault(numbers.place(), messages::ListingTooManyPixels,
                              {std::to_string(size_.pixels)});
        pixels_.push_back(static_cast<std::uint32_t>(colour));
        zeroWords_.push_back(zeroWord ? 1 : 0);
    }
    // Fails unless every pixel was listed; `last` is the last line read.
    void finish(ListingPicture& out, const ListingLine& last, bool sprite) {
        if (pixels_.size() != size_.pixels)
            throwListingFault(lineAt(last), messages::ListingTooFewPixels,
                              {std::to_string(pixels_.size()), std::to_string(size_.pixels)});
        sprite = sprite || spriteData_;
        out.sprite = sprite;
        out.picture = WorkingPicture::bitmap(size_.width, size_.height, std::move(pixels_));
        if (sprite && std::find(zeroWords_.begin(), zeroWords_.end(), 1) != zeroWords_.end())
            out.transparent = std::move(zeroWords_);
    }

  private:
    Size size_;
    bool spriteData_;
    PixelBuffer pixels_;  // moved into the picture whole, never copied
    std::vector<std::uint8_t> zeroWords_;
};

bool anyComma(std::span<const ListingLine> lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const ListingLine& l) { return l.text.find(',') != l.text.npos; });
}

// The lines from `first` that are "Data " lines, up to a "Rem " line or the end.
std::span<const ListingLine> dataLines(std::span<const ListingLine> lines, std::size_t first,
                                       bool stopAtRem) {
    std::size_t end = first;
    while (end < lines.size() && isDataLine(lines[end].text)) ++end;
    if (end < lines.size() && !(stopAtRem && isRemLine(lines[end].text)))
        throwListingFault(lineAt(lines[end]), messages::ListingDataExpected);
    return lines.subspan(first, end - first);
}

ListingPicture readDirect(std::span<const ListingLine> lines, std::size_t textBytes,
                          bool spriteData) {
    const auto fields = sizeFields(lines[0].text);
    if (fields.size() != 2) throwListingFault(lineAt(lines[0]), messages::ListingDirectSizeLine);
    const Size size = checkedSize(lines[0], fields[0], fields[1], messages::ListingDirectSizeLine);
    const auto pixelLines = dataLines(lines, 1, false);

    // Decimal data lines carry commas, except for a single number, which
    // then has other than the 4 digits of a hexadecimal word.
    bool decimal = anyComma(pixelLines);
    if (!decimal && pixelLines.size() == 1) {
        const std::string_view t =
            pixelLines[0].text.substr(std::min(DataPrefix.size(), pixelLines[0].text.size()));
        decimal = t.size() != 4 && t.size() <= 5 &&
                  std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    ListingPicture out;
    out.kind = ListingKind::Direct;
    out.hexadecimal = !decimal;
    PixelCollector pixels(size, textBytes, spriteData);
    SectionNumbers numbers(pixelLines,
                           decimal ? NumberForm::DecimalColourWord : NumberForm::HexColourWord);
    bool sprite = false;
    while (const auto value = numbers.next()) {
        const auto word = static_cast<ColourWord>(*value);
        sprite = sprite || (word & SpriteFlag) != 0;
        pixels.add(colourOfWord(word), word == 0, numbers);
    }
    pixels.finish(out, pixelLines.empty() ? lines[0] : pixelLines.back(), sprite);
    return out;
}

ListingPicture readIndexed(std::span<const ListingLine> lines, std::size_t textBytes,
                           bool spriteData) {
    // Rem, size line, Rem, table lines, Rem, pixel lines.
    const auto endsEarly = [&]() {
        throwListingFault({}, messages::ListingEndsEarly, {std::to_string(lines.back().number)});
    };
    if (lines.size() < 2) endsEarly();
    const ListingLine& sizeLine = lines[1];
    const auto fields = sizeFields(sizeLine.text);
    if (fields.size() != 4) throwListingFault(lineAt(sizeLine), messages::ListingIndexedSizeLine);
    const Size size = checkedSize(sizeLine, fields[0], fields[1], messages::ListingIndexedSizeLine);
    const auto count = plainNumber(fields[2]);
    if (!count) throwListingFault(lineAt(sizeLine), messages::ListingIndexedSizeLine);
    if (*count < 1 || *count > ColourTableSize)
        throwListingFault(lineAt(sizeLine), messages::ListingCountOutOfRange);
    const auto addendValue = parseAddendText(fields[3]);
    if (!addendValue)
        throwListingFault(lineAt(sizeLine), messages::ListingAddendNotInteger, {fields[3]});
    const std::int64_t addend = *addendValue;
    // As the listing checks it, so that hexadecimal numbers have 2 digits.
    if (addend + *count > ColourTableSize)
        throwListingFault(lineAt(sizeLine), messages::ListingAddendTooLarge);

    if (lines.size() < 3) endsEarly();
    if (!isRemLine(lines[2].text))
        throwListingFault(lineAt(lines[2]), messages::ListingRemExpected);
    const auto tableLines = dataLines(lines, 3, true);
    const std::size_t pixelRem = 3 + tableLines.size();
    if (pixelRem >= lines.size()) endsEarly();
    const auto pixelLines = dataLines(lines, pixelRem + 1, false);

    // A decimal table always carries commas: its section ends with one.
    const bool decimal = anyComma(tableLines);
    std::vector<ColourWord> table;
    std::size_t words = 0;
    bool sprite = false;
    SectionNumbers tableNumbers(
        tableLines, decimal ? NumberForm::DecimalColourWord : NumberForm::HexColourWord);
    while (const auto value = tableNumbers.next()) {
        const auto word = static_cast<ColourWord>(*value);
        if (++words <= static_cast<std::size_t>(ColourTableSize)) table.push_back(word);
        sprite = sprite || (word & SpriteFlag) != 0;
    }
    if (words != static_cast<std::size_t>(*count))
        throwListingFault(lineAt(sizeLine), messages::ListingCountMismatch,
                          {fields[2], std::to_string(words)});

    ListingPicture out;
    out.kind = ListingKind::Indexed;
    out.hexadecimal = !decimal;
    PixelCollector pixels(size, textBytes, spriteData);
    const std::int64_t high = addend + *count - 1;
    SectionNumbers numbers(pixelLines, decimal ? NumberForm::DecimalPixel : NumberForm::HexPixel,
                           addend, high);
    while (const auto value = numbers.next()) {
        if (*value < addend || *value > high)
            throwListingFault(
                numbers.place(), messages::ListingOutsideTable,
                {std::to_string(*value), std::to_string(addend), std::to_string(high)});
        const ColourWord word = table[static_cast<std::size_t>(*value - addend)];
        pixels.add(colourOfWord(word), word == 0, numbers);
    }
    pixels.finish(out, pixelLines.empty() ? lines[pixelRem] : pixelLines.back(), sprite);
    return out;
}

}  // namespace

ListingPicture readListing(std::string_view bytes, bool spriteData) {
    std::string rtfText;
    std::string_view text = bytes;
    if (isRtfDocument(bytes)) {
        rtfText = rtfPlainText(bytes);
        text = rtfText;
    }
    const std::vector<ListingLine> lines = listingLines(text);
    if (lines.empty()) throwListingFault({}, messages::ListingEmpty);
    if (isRemLine(lines[0].text)) return readIndexed(lines, text.size(), spriteData);
    if (isDataLine(lines[0].text)) return readDirect(lines, text.size(), spriteData);
    throwListingFault(lineAt(lines[0]), messages::ListingNotAListing);
}

}  // namespace quintarel
