/*
 * Tests readIconSize on icon files built in memory. dibImage and pngImage build the start of an
 * image, and iconFile writes a directory whose entries point at those images placed one after
 * another. One test checks that the size comes from the first entry. The other damages good files
 * one field at a time and expects InvalidIcon for each.
 */
#include "icon_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_builder.h"
#include "expect_throw_message.h"
#include "messages.h"

namespace quintarel {
namespace {

using testing::ByteBuilder;
using testing::patchedU32;
using Bytes = std::vector<std::uint8_t>;

// The start of an icon image stored as a DIB: the height covers image and mask.
Bytes dibImage(std::int32_t width, std::int32_t height, std::uint16_t planes = 1) {
    ByteBuilder b;
    // The header's fields come to 4+4+4+2+2+24 = 40 bytes. The height is doubled to cover the
    // mask, and the 32-bit pixels follow as zeros.
    b.u32(40).i32(width).i32(2 * height).u16(planes).u16(32).zeros(24);
    b.zeros(static_cast<std::size_t>(width * height) * 4);
    return b.bytes();
}

Bytes pngImage(std::uint32_t width, std::uint32_t height) {
    ByteBuilder b;
    for (std::uint8_t c :
         std::initializer_list<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})
        b.u8(c);
    // PNG stores its chunk length and IHDR fields most significant byte first, so these are
    // written one byte at a time.
    auto bigEndian = [&](std::uint32_t v) { b.u8(v >> 24).u8(v >> 16).u8(v >> 8).u8(v); };
    bigEndian(13);
    b.u8('I').u8('H').u8('D').u8('R');
    bigEndian(width);
    bigEndian(height);
    b.u8(8).u8(6).u8(0).u8(0).u8(0).zeros(4);  // depth, colour type, methods, CRC
    return b.bytes();
}

struct Entry {
    std::uint8_t width, height;
    Bytes image;
};

// An icon directory of the given entries, images stored after it in order.
Bytes iconFile(const std::vector<Entry>& entries, std::uint16_t type = 1,
               std::uint16_t reserved = 0) {
    ByteBuilder b;
    b.u16(reserved).u16(type).u16(static_cast<std::uint32_t>(entries.size()));
    // The first image starts right after the directory, at 6 + 16n bytes; for two entries that is
    // 38. Each later offset adds the size of the image before it.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        // Width, height, colour count, reserved, planes and bits; the image size and offset follow
        // at entry + 8 and + 12, where the reader looks for them.
        b.u8(e.width).u8(e.height).u8(0).u8(0).u16(1).u16(32);
        b.u32(static_cast<std::uint32_t>(e.image.size())).u32(offset);
        offset += static_cast<std::uint32_t>(e.image.size());
    }
    for (const Entry& e : entries) b.append(e.image);
    return b.bytes();
}

TEST(IconReader, NaturalSizeComesFromTheFirstEntry) {
    struct Case {
        const char* name;
        Bytes file;
        std::int32_t width, height;
    };
    const std::vector<Case> cases = {
        {"dib", iconFile({{16, 16, dibImage(16, 16)}}), 16, 16},
        {"png with 0 meaning 256", iconFile({{0, 0, pngImage(256, 256)}}), 256, 256},
        {"first of two", iconFile({{32, 24, dibImage(32, 24)}, {16, 16, dibImage(16, 16)}}), 32,
         24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureSize size = readIconSize(c.file);
        EXPECT_EQ(size.PictureWidth, c.width);
        EXPECT_EQ(size.PictureHeight, c.height);
    }
}

TEST(IconReader, DamagedFilesAreInvalidIcons) {
    const Bytes good = iconFile({{16, 16, dibImage(16, 16)}});
    Bytes notAnImage = good;
    // 22 = 6 + 16 is where the only image starts. Writing "BM" there spoils the 40 in the DIB
    // header-size field.
    notAnImage[22] = 'B';  // the image starts like a BMP file instead
    notAnImage[23] = 'M';
    Bytes pngWithoutHeader = iconFile({{16, 16, pngImage(16, 16)}});
    // 22 + 12 is the 'I' of the IHDR type.
    pngWithoutHeader[22 + 12] = 'X';
    struct Case {
        const char* name;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"cut in the directory entry", Bytes(good.begin(), good.begin() + 20)},
        {"reserved field set", iconFile({{16, 16, dibImage(16, 16)}}, 1, 1)},
        {"cursor", iconFile({{16, 16, dibImage(16, 16)}}, 2)},
        {"no entries", iconFile({})},
        {"directory longer than the file", patchedU32(good, 4, 0x0FFF)},
        {"image past the end", patchedU32(good, 6 + 8, static_cast<std::uint32_t>(good.size()))},
        {"offset past the end", patchedU32(good, 6 + 12, 0xFFFFFFF0u)},
        {"image inside the directory", patchedU32(good, 6 + 12, 10)},
        {"image neither DIB nor PNG", notAnImage},
        {"DIB with two planes", iconFile({{16, 16, dibImage(16, 16, 2)}})},
        // The height covers the image and its mask, so it is even.
        {"DIB height odd", patchedU32(good, 22 + 8, 31)},
        {"PNG without IHDR", pngWithoutHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(readIconSize(c.file), PlatformError, messages::InvalidIcon);
    }
}

}  // namespace
}  // namespace quintarel
