/*
 * Checks readMetafileSize on enhanced, placeable and plain metafiles built byte by byte. The three
 * builders lay out the headers and records, and each size case names the file and the size it must
 * give. Each damaged case starts from a good file and changes one byte or field, so that one check
 * rejects it with the invalid-metafile message.
 */
#include "metafile_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "bmp_builder.h"
#include "expect_throw_message.h"
#include "messages.h"

namespace quintarel {
namespace {

using testing::ByteBuilder;
using Bytes = std::vector<std::uint8_t>;

struct Rect {
    std::int32_t left, top, right, bottom;
};

// An enhanced metafile: its header record (88 bytes) and an end record.
Bytes emfFile(Rect bounds, Rect frame, std::uint32_t headerSize = 88) {
    ByteBuilder b;
    // Record type 1, then the header's own length; with bounds and frame after it, the signature
    // lands at offset 40, the total byte count at 48 and the record count at 52.
    b.u32(1).u32(headerSize);
    for (const Rect& r : {bounds, frame}) b.i32(r.left).i32(r.top).i32(r.right).i32(r.bottom);
    b.u32(0x464D4520).u32(0x10000).u32(headerSize + 20).u32(2).u16(1).u16(0);
    b.u32(0).u32(0).u32(0).i32(1920).i32(1080).i32(508).i32(286);
    // No padding for the default 88 bytes, since the fields end there; a 108-byte header gets 20
    // zero bytes.
    b.zeros(headerSize - b.size());
    b.u32(14).u32(20).u32(0).u32(16).u32(20);  // end record
    return b.bytes();
}

// A metafile header and records: end record last.
Bytes wmfBody(std::vector<std::vector<std::uint16_t>> records, std::uint16_t version = 0x0300) {
    // An empty list still yields one record, the 3-word end record.
    records.push_back({0x0000});  // end
    ByteBuilder body;
    for (const auto& r : records) {
        // The size counts the record's own two-word length field as well: {SetWindowExt, 30, 40}
        // is 5 words.
        body.u32(static_cast<std::uint32_t>(2 + r.size()));  // size in words
        for (std::uint16_t w : r) body.u16(w);
    }
    ByteBuilder b;
    // The fourth field is the whole file in words, the 9 header words plus the body: 12 when there
    // are no records.
    b.u16(1)
        .u16(9)
        .u16(version)
        .u32(static_cast<std::uint32_t>(9 + body.size() / 2))
        .u16(0)
        .u32(5)
        .u16(0);
    b.append(body.bytes());
    return b.bytes();
}

Bytes placeable(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                std::uint16_t inch, const Bytes& body) {
    ByteBuilder b;
    b.u32(0x9AC6CDD7).u16(0);
    for (std::int16_t v : {left, top, right, bottom}) b.u16(static_cast<std::uint16_t>(v));
    b.u16(inch).u32(0).u16(0);  // the checksum is left wrong on purpose
    b.append(body);
    return b.bytes();
}

// The expected sizes show its two parameters read as height then width.
constexpr std::uint16_t SetWindowExt = 0x020C;

TEST(MetafileReader, NaturalSizeInScreenPixels) {
    struct Case {
        const char* name;
        Bytes file;
        std::int32_t width, height;
    };
    // A 2540 x 1270 frame is 25.4 x 12.7 mm, giving 96 x 48. A 100 x 19 frame gives 3.78 and 0.72,
    // rounded to 4 and 1. Bounds 5..14 and 5..24 count both ends, giving 10 x 20. 1440 x 720 at
    // 1440 per inch gives 96 x 48, as does 1000 x 500 at 1000. 0xFFE2 is -30, yet height 30 is
    // expected.
    const std::vector<Case> cases = {
        {"emf frame of 1 x 0.5 inch", emfFile({0, 0, 95, 47}, {0, 0, 2540, 1270}), 96, 48},
        {"emf frame rounds to nearest", emfFile({0, 0, 0, 0}, {100, 100, 200, 119}), 4, 1},
        {"emf empty frame uses inclusive bounds", emfFile({5, 5, 14, 24}, {0, 0, 0, 0}), 10, 20},
        {"emf longer header", emfFile({0, 0, 0, 0}, {0, 0, 2540, 2540}, 108), 96, 96},
        {"placeable", placeable(0, 0, 1440, 720, 1440, wmfBody({})), 96, 48},
        {"placeable offset box", placeable(-100, -50, 900, 450, 1000, wmfBody({})), 96, 48},
        {"plain with window extent", wmfBody({{0x0103, 8}, {SetWindowExt, 30, 40}}), 40, 30},
        {"plain with negative extent", wmfBody({{SetWindowExt, 0xFFE2, 40}}), 40, 30},
        {"plain without extent", wmfBody({}, 0x0100), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureSize size = readMetafileSize(c.file);
        EXPECT_EQ(size.PictureWidth, c.width);
        EXPECT_EQ(size.PictureHeight, c.height);
    }
}

TEST(MetafileReader, DamagedFilesAreInvalidMetafiles) {
    // Each file derived from this one differs from it in one byte: 48 is the total byte count, 52
    // the record count, 4 the header size and 40 the signature.
    const Bytes emf = emfFile({0, 0, 95, 47}, {0, 0, 2540, 1270});
    Bytes emfTooLong = emf;
    emfTooLong[48] = 0xFF;  // total bytes beyond the file
    Bytes emfNoRecords = emf;
    emfNoRecords[52] = 0;
    Bytes emfShortHeader = emf;
    emfShortHeader[4] = 80;
    Bytes wrongSignature = emf;
    wrongSignature[40] = 'X';
    Bytes plainWrongHeaderSize = wmfBody({});
    // Byte 2 is the low byte of the header size in words, 9 when correct.
    plainWrongHeaderSize[2] = 8;
    struct Case {
        const char* name;
        Bytes file;
    };
    // Version 0x0200 is refused, while 0x0100 and 0x0300 are read in the size cases. A placeable
    // box needs right above left and bottom above top.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"emf cut in its header", Bytes(emf.begin(), emf.begin() + 60)},
        {"emf longer than the file", emfTooLong},
        {"emf without records", emfNoRecords},
        {"emf header under 88 bytes", emfShortHeader},
        {"emf signature wrong", wrongSignature},
        {"placeable with zero units per inch", placeable(0, 0, 100, 100, 0, wmfBody({}))},
        {"placeable with empty box", placeable(0, 0, 0, 100, 1440, wmfBody({}))},
        {"placeable with reversed box", placeable(0, 100, 100, 0, 1440, wmfBody({}))},
        {"placeable without metafile header", placeable(0, 0, 100, 100, 1440, {})},
        {"plain with unknown version", wmfBody({}, 0x0200)},
        {"plain with wrong header size", plainWrongHeaderSize},
        {"a bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(readMetafileSize(c.file), PlatformError, messages::InvalidMetafile);
    }
}

}  // namespace
}  // namespace quintarel
