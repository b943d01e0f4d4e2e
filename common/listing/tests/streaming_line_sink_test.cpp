/*
 * Checks StreamingLineSink, which holds listing lines in a buffer and hands bytes to an Output
 * callback, either as text with a break after each line or as an RTF document. The tests pin when
 * bytes go out: when the buffer fills or at finish. Before that, replaceAll can still drop held
 * lines; after it, clear is refused. Big writeThrough pieces pass uncopied, and a throwing output
 * stops the listing.
 */
#include "streaming_line_sink.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform_error.h"
#include "rtf_writer.h"

namespace quintarel {
namespace {

// What the output was handed, piece by piece.
struct Pieces {
    // Keeps every piece the callback got, so a test can check both the joined bytes and how they
    // were split.
    std::vector<std::string> received;
    StreamingLineSink::Output output() {
        return [this](std::string_view bytes) { received.emplace_back(bytes); };
    }
    std::string joined() const {
        std::string all;
        for (const auto& piece : received) all += piece;
        return all;
    }
};

// Braces, a backslash, a tab and non-ASCII text must come out as rtfDocument writes them. The
// empty last line still gets its own break.
const std::vector<std::string_view> Lines = {"Rem BMP Size Data X,Y & No of color & Added No.",
                                             "Data 8,2,4,0",
                                             "Rem Pallet Data",
                                             "Data FFFF801FFC008000",
                                             "Rem {typed} \\ text\twith 絵 and ﾃ",
                                             ""};

TEST(StreamingLineSink, GivesTheBytesOfTheWholeListingAtOnce) {
    // A 1-byte buffer is overrun by every line; one of 1 MiB holds the whole listing until finish.
    for (std::size_t bufferSize : {std::size_t{1}, std::size_t{16}, std::size_t{1} << 20}) {
        for (auto format : {ListingFormat::Text, ListingFormat::Rtf}) {
            Pieces pieces;
            StreamingLineSink sink(format, pieces.output(), bufferSize);
            sink.replaceAll(Lines[0]);
            for (std::size_t i = 1; i < Lines.size(); ++i) sink.addLine(Lines[i]);
            sink.finish();
            std::string expected;
            if (format == ListingFormat::Rtf) {
                expected = rtfDocument(Lines);
            } else {
                for (auto line : Lines) (expected += line) += '\n';
            }
            EXPECT_EQ(pieces.joined(), expected) << bufferSize;
            // Bounded: no piece passes the buffer by more than one line's worth.
            for (const auto& piece : pieces.received)
                EXPECT_LT(piece.size(), bufferSize + 200) << bufferSize;
        }
    }
}

// A sink destroyed unfinished writes nothing, and a replaceAll before any write drops what was
// held, so only the second RTF document goes out.
TEST(StreamingLineSink, NothingGoesOutBeforeTheBufferFills) {
    Pieces pieces;
    {
        StreamingLineSink sink(ListingFormat::Text, pieces.output(), 64);
        sink.addLine("Data 1,2");
        sink.addLine("Data 3");
    }  // a listing that stopped: never finished
    EXPECT_TRUE(pieces.received.empty());

    {
        StreamingLineSink sink(ListingFormat::Rtf, pieces.output(), 1024);
        sink.replaceAll("dropped before anything went out");
        sink.replaceAll("Data 8,1");
        sink.finish();
    }
    EXPECT_EQ(pieces.received, std::vector<std::string>{rtfDocument({"Data 8,1"})});

    pieces.received.clear();
    // "Data 8,1" and its break make 9 bytes, more than the 8 the buffer holds, so the line goes
    // out at once.
    StreamingLineSink sink(ListingFormat::Text, pieces.output(), 8);
    sink.addLine("Data 8,1");
    ASSERT_EQ(pieces.received, std::vector<std::string>{"Data 8,1\n"});
    EXPECT_THROW(sink.clear(), std::logic_error);  // written out: it cannot be taken back
}

// Bytes written through: a small piece joins the held lines in one write;
// a big one goes out as it is, after them, not copied into the buffer.
TEST(StreamingLineSink, BigPiecesWrittenThroughAreNotCopied) {
    // 100 << 10 is 102400 bytes.
    const std::string big(std::size_t{100} << 10, 'D');
    for (const std::string& through : {std::string("Data 1\n"), big}) {
        Pieces pieces;
        StreamingLineSink sink(ListingFormat::Text, pieces.output());
        sink.addLine("Data 8,1");
        sink.writeThrough(through);
        sink.finish();
        // The 7-byte piece joins the 9 held bytes in one write of 16. The 102400-byte piece
        // follows them as a separate write of its full size.
        EXPECT_TRUE(pieces.joined() == "Data 8,1\n" + through) << through.size();
        ASSERT_GE(pieces.received.size(), 1u);
        if (through == big) {
            ASSERT_GE(pieces.received.size(), 2u);
            EXPECT_EQ(pieces.received[0], "Data 8,1\n");
            EXPECT_EQ(pieces.received[1].size(), big.size());
        } else {
            EXPECT_EQ(pieces.received[0], "Data 8,1\nData 1\n");
        }
    }
}

// With a 4-byte buffer the 9-byte line goes out at once, so the output's exception reaches the
// caller of addLine.
TEST(StreamingLineSink, AFailingOutputStopsTheListing) {
    StreamingLineSink sink(
        ListingFormat::Text,
        [](std::string_view) { throw PlatformError("ｽﾄﾘｰﾑへの書き込みに失敗しました"); }, 4);
    EXPECT_THROW(sink.addLine("Data 1,2"), PlatformError);
}

}  // namespace
}  // namespace quintarel
