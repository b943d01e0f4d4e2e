#include "listing_line_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "listing_reader.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Bytes handed out at most `piece` at a time, counting what was read.
class PieceBytes final : public ListingBytes {
  public:
    PieceBytes(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
    std::size_t read(char* into, std::size_t length) override {
        const std::size_t n = std::min({length, piece_, text_.size() - at_});
        std::memcpy(into, text_.data() + at_, n);
        at_ += n;
        read_ += n;
        return n;
    }
    void rewind() override { at_ = 0; }
    std::size_t bytesRead() const { return read_; }

  private:
    std::string text_;
    std::size_t piece_;
    std::size_t at_ = 0;
    std::size_t read_ = 0;
};

// The same line over and over, without end.
class EndlessBytes final : public ListingBytes {
  public:
    explicit EndlessBytes(std::string line) : line_(std::move(line)) {}
    std::size_t read(char* into, std::size_t length) override {
        for (std::size_t i = 0; i < length; ++i) into[i] = line_[(read_ + i) % line_.size()];
        read_ += length;
        return length;
    }
    void rewind() override {}
    std::size_t bytesRead() const { return read_; }

  private:
    std::string line_;
    std::size_t read_ = 0;
};

// What a reading gives: the fault's message, or the picture and what it was read as.
std::string outcome(const std::function<ListingPicture()>& read) {
    try {
        const ListingPicture got = read();
        std::string text = got.kind == ListingKind::Direct ? "direct" : "indexed";
        text += got.hexadecimal ? " hex" : " decimal";
        text += got.sprite ? " sprite" : "";
        text.append(" ").append(std::to_string(got.picture.width()));
        text.append("x").append(std::to_string(got.picture.height())).append(":");
        const std::size_t n = static_cast<std::size_t>(got.picture.width()) *
                              static_cast<std::size_t>(got.picture.height());
        for (std::size_t i = 0; i < n; ++i)
            text.append(" ").append(std::to_string(got.picture.pixelData()[i]));
        text += " clear:";
        for (const auto flag : got.transparent) text += std::to_string(flag);
        return text;
    } catch (const PlatformError& e) {
        return e.message(messages::Language::English);
    }
}

const std::string IndexedHead = "Rem BMP Size Data X,Y & No of color & Added No.\n";

// Listings whose faults or layout are decided by lines far from the one
// read first: the lines are read twice over, in any pieces, as if whole.
TEST(ListingLineSource, ReadInPiecesAsIfWhole) {
    const std::string listings[] = {
        "Data 3,1\nData FFFF801FFC00\n",
        "\xEF\xBB\xBF\r\nData 3,1\r\n\r\nData FFFF\r\nData 801FFC00",
        "Data 3,1\nData 65535\nData 32799,64512\n",  // the comma comes on a later line
        "Data 1,1\nData 31\n",                       // one decimal number
        "Data 1,1\nData 0031\n",                     // one hexadecimal word
        "Data 2,1\nData 0000001F\n",
        "Data 2,1\nData 00008000\n",
        "Data 2,1\nData FFZZ\nRem late\n",  // the line's kind is judged before the numbers
        "Data 2,1\nData FFFF\n\n",
        "Data 1,1\nData FFFF8000\nData FFFF\n",
        "Data 2,1\nData 1,x",
        "",
        "\n \r\n",
        "Picture\nData 1,1",
        "Data 8\nData FFFF",
        IndexedHead,
        IndexedHead + "Data 2,1,2,0\n",
        IndexedHead + "Data 2,1,2,0\nData FFFF\n",
        IndexedHead + "Data 2,1,2,0\nRem\nData FFFF\nData 0000\n",
        IndexedHead + "Data 2,1,2,0\nRem\nData FFFF\nPicture\nData 0001\n",
        IndexedHead + "Data 2,1,2,0\nRem\nData FFFF0000\nRem\nData 0001\nRem\n",
        IndexedHead + "Data 2,1,2,0\nRem\nData FFFF0000\nRem\nData 0001\n",
        IndexedHead + "Data 2,1,2,0\nRem\nData FFFF\nData 0000\nRem\n\nData 01\nData 00\n",
        IndexedHead + "Data 2,1,2,0\nRem\nData 65535,\nData 0,\nRem\nData 1,0\n",
        IndexedHead + "Data 2,1,3,0\nRem\nData FFFF0000\nRem\nData 0001\n",
        IndexedHead + "Data 2,1,2,0\nRem\nData FFFF0000\nRem\nData 0102\n",
        IndexedHead + "Data 2,1,2,0\nRem\nData FFFF0000\nRem\n",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 x;}}\\pard Data 3,1\\par\nData FFFF801FFC00\\par\n}\n",
        "{\\rtf1 Data 1,1\\par",
    };
    for (const auto& listing : listings) {
        const std::string whole = outcome([&] { return readListing(listing); });
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            PieceBytes bytes(listing, piece);
            EXPECT_EQ(outcome([&] { return readListing(bytes, {}); }), whole)
                << listing << " in pieces of " << piece;
        }
    }
}

TEST(ListingLineSource, LinesLongerThanAnyListingAreRefused) {
    const std::string longest = "Data " + std::string(MaxListingLineBytes - 5, 'F');
    struct Case {
        std::string text;
        std::size_t lines;  // read before the refusal
        std::string fault;
    };
    const Case cases[] = {
        {"Data 1,1\n" + longest + "  \r\n", 2, ""},
        {"Data 1,1\n" + longest + "F\n", 1, "line 2: the line is too long (over 65536 bytes)"},
        {"Data 1,1\n" + longest + "F", 1, "line 2: the line is too long (over 65536 bytes)"},
        {"\n\nData 1,1\n" + std::string(std::size_t{8} << 20, 'F'), 1,
         "line 4: the line is too long (over 65536 bytes)"},
    };
    for (const auto& c : cases) {
        PieceBytes bytes(c.text, std::size_t{1} << 20);
        StreamLines lines(bytes);
        std::size_t read = 0;
        std::string fault;
        try {
            for (ListingLine line; lines.next(line);) ++read;
        } catch (const PlatformError& e) {
            fault = e.message(messages::Language::English);
        }
        EXPECT_EQ(read, c.lines) << c.text.size();
        EXPECT_EQ(fault, c.fault) << c.text.size();
        // Refused once the line is longer than the limit, not at its end.
        EXPECT_LT(bytes.bytesRead(), std::size_t{2} << 20);
    }
}

TEST(ListingLineSource, GarbageCostsItsFirstLine) {
    EndlessBytes garbage(std::string(1000, 'a') + "\n");
    EXPECT_EQ(outcome([&] { return readListing(garbage, {}); }),
              "line 1: neither a \"Data \" nor a \"Rem \" line: not a listing");
    EXPECT_LT(garbage.bytesRead(), std::size_t{1} << 20);
    EndlessBytes oneLine("a");
    EXPECT_EQ(outcome([&] { return readListing(oneLine, {}); }),
              "line 1: the line is too long (over 65536 bytes)");
    EXPECT_LT(oneLine.bytesRead(), std::size_t{1} << 20);
}

// The first lines decide whether the bytes are a listing: a size line that
// is none is refused as soon as it is read, however much follows it.
TEST(ListingLineSource, ABadSizeLineCostsTheLinesBeforeIt) {
    const struct {
        std::string head;
        std::string fault;
    } cases[] = {
        {"", "line 1: not a size line \"Data WIDTH,HEIGHT\""},
        {"Data 70000,1\n", "line 1: the size 70000 x 1 is beyond the bitmap limits"},
        {IndexedHead, "line 2: not a size line \"Data WIDTH,HEIGHT,COUNT,ADDEND\""},
        {IndexedHead + "Data 1,1,300,0\n", "line 2: the colour count is not 1 to 256"},
        {IndexedHead + "Data 1,1,2,0\n", "line 3: a \"Rem \" line was expected"},
    };
    for (const auto& c : cases) {
        // Endless lines after the head: a stream that never ends.
        class HeadThenEndless final : public ListingBytes {
          public:
            explicit HeadThenEndless(std::string head) : head_(std::move(head)) {}
            std::size_t read(char* into, std::size_t length) override {
                const std::string line = "Data 8400\n";
                for (std::size_t i = 0; i < length; ++i, ++read_)
                    into[i] = read_ < head_.size() ? head_[read_]
                                                   : line[(read_ - head_.size()) % line.size()];
                return length;
            }
            void rewind() override {}
            std::size_t read_ = 0;

          private:
            std::string head_;
        } bytes(c.head);
        std::string got = outcome([&] { return readListing(bytes, {}); });
        EXPECT_EQ(got.substr(0, c.fault.size()), c.fault) << c.head;
        EXPECT_LT(bytes.read_, std::size_t{1} << 20) << c.head;
    }
}

// A stream is copied no further than a listing can reach.
TEST(ListingLineSource, AStreamIsCopiedNoFurtherThanAListingCanBe) {
    // A listing of a few pixels, then blank lines and data lines without end.
    class Endless final : public std::streambuf {
      public:
        std::size_t given = 0;

      protected:
        int_type underflow() override {
            const std::string head = "Data 2,1\nData 0000,0000\n";
            for (std::size_t i = 0; i < sizeof piece_; ++i, ++given)
                piece_[i] = given < head.size() ? head[given]
                                                : "\n  \nData 8400\n"[(given - head.size()) % 14];
            setg(piece_, piece_, piece_ + sizeof piece_);
            return traits_type::to_int_type(piece_[0]);
        }

      private:
        char piece_[4096];
    } endless;
    std::istream in(&endless);
    SpooledStream bytes(in, std::size_t{1} << 20);
    EXPECT_EQ(outcome([&] { return readListing(bytes, {}); }),
              "longer than any listing can be (over 1048576 bytes)");
    EXPECT_LT(endless.given, std::size_t{2} << 20);
    // Without a most of its own: the most a listing of the size it gives can hold.
    Endless again;
    std::istream second(&again);
    SpooledStream secondBytes(second);
    const std::uint64_t most = listingBytesAtMost(2);
    EXPECT_EQ(outcome([&] { return readListing(secondBytes, {}); }),
              "longer than any listing can be (over " + std::to_string(most) + " bytes)");
    EXPECT_LT(again.given, most + (std::size_t{1} << 20));
    // The most is that of the largest picture listed a pixel a line.
    EXPECT_GT(MaxListingBytes, std::uint64_t{MaxPicturePixels} * 18);
}

// Sprite data decoded straight into the colours a picture file needs:
// words 0 in a colour of their own, no flags kept.
TEST(ListingLineSource, WordsZeroInTheirOwnColour) {
    ListingReadOptions options;
    options.spriteData = true;
    options.transparentFlags = false;
    options.transparentColour = 0x000001;
    PieceBytes bytes("Data 3,1\nData 0000001F0000\n", 5);
    const ListingPicture got = readListing(bytes, options);
    EXPECT_TRUE(got.sprite);
    EXPECT_TRUE(got.transparent.empty());
    EXPECT_EQ(got.picture.readPixel(0, 0), 0x000001);
    EXPECT_EQ(got.picture.readPixel(1, 0), rgb(0xF80000));
    EXPECT_EQ(got.picture.readPixel(2, 0), 0x000001);
}

// A stream that cannot be read again is copied as it is read, whether the
// first reading went to its end or not.
TEST(ListingLineSource, AStreamIsReadAgainFromItsCopy) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "Data " + std::to_string(i) + "\n";
    for (const std::size_t first : {std::size_t{0}, std::size_t{10}, text.size() + 1}) {
        std::istringstream in(text);
        SpooledStream bytes(in);
        std::string got(first, '\0');
        got.resize(bytes.read(got.data(), got.size()));
        EXPECT_EQ(got, text.substr(0, first));
        for (int pass = 0; pass < 2; ++pass) {
            bytes.rewind();
            std::string again(text.size() + 10, '\0');
            std::size_t at = 0;
            while (const std::size_t n = bytes.read(again.data() + at, 4096)) at += n;
            again.resize(at);
            EXPECT_EQ(again, text) << first;
        }
    }
}

}  // namespace
}  // namespace quintarel
