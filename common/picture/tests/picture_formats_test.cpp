/*
 * Checks the table of picture file formats three ways: by file extension, by the first bytes of a
 * file, and by the name of an output file. For each, it checks which format is found, its display
 * name and codec, and whether Windows or quintarel reads or writes it.
 */
#include "picture_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quintarel {
namespace {

using namespace std::string_view_literals;

// The lookup ignores case ("BmP" is BMP). Several extensions can share a format, so "pnm" gives
// the PPM entry and both emf and wmf give the metafile entry. Of all these formats only BMP and
// PNG are written.
TEST(PictureFormats, ExtensionsInAnyCaseAndWhoReadsOrWritesThem) {
    struct Case {
        std::string_view extension;
        std::string_view name;
        PictureCodec codec;
        bool windows, readsQuintarel, writesQuintarel;
    };
    const Case cases[] = {
        {"bmp", "BMP", PictureCodec::Bmp, true, true, true},
        {"BmP", "BMP", PictureCodec::Bmp, true, true, true},
        {"PNG", "PNG", PictureCodec::Png, false, true, true},
        {"ico", "ICO", PictureCodec::Icon, true, true, false},
        {"EMF", "metafile", PictureCodec::Metafile, true, true, false},
        {"wmf", "metafile", PictureCodec::Metafile, true, true, false},
        {"pbm", "PBM", PictureCodec::Netpbm, false, true, false},
        {"PGM", "PGM", PictureCodec::Netpbm, false, true, false},
        {"ppm", "PPM", PictureCodec::Netpbm, false, true, false},
        {"pnm", "PPM", PictureCodec::Netpbm, false, true, false},
        {"pam", "PAM", PictureCodec::Netpbm, false, true, false},
        {"Gif", "GIF", PictureCodec::Gif, false, true, false},
    };
    for (const Case& c : cases) {
        const PictureFileFormat* format = formatForExtension(c.extension);
        ASSERT_NE(format, nullptr) << c.extension;
        EXPECT_EQ(format->name, c.name) << c.extension;
        EXPECT_EQ(format->codec, c.codec) << c.extension;
        EXPECT_EQ(format->windowsRead, c.windows) << c.extension;
        EXPECT_EQ(format->quintarelReads, c.readsQuintarel) << c.extension;
        EXPECT_EQ(format->quintarelWrites, c.writesQuintarel) << c.extension;
    }
    // Near misses, a longer or shorter spelling and the empty extension, all give nullptr rather
    // than a nearby format.
    for (const std::string_view other : {""sv, "jpg"sv, "bm"sv, "bmpx"sv, "dib"sv, "rtf"sv})
        EXPECT_EQ(formatForExtension(other), nullptr) << other;
}

// formatForSignature needs the whole signature to match, while formatForLeadingBytes accepts a
// shorter prefix. So "BM" alone and a BMP header with nonzero reserved bytes are found only by the
// second. A PNG signature cut short is found by neither.
TEST(PictureFormats, FirstBytesTellTheFormat) {
    // Built with an explicit length of 12, because a string built from the literal alone would
    // stop at its first NUL byte.
    const std::string bmp("BM\x36\x00\x01\x00\0\0\0\0\x36\0", 12);
    const std::string bmpWithReserved("BM\x36\x00\x01\x00\0\0\1\0\x36\0", 12);
    struct Case {
        std::string head;
        std::string_view whole;    // by formatForSignature; empty: none
        std::string_view leading;  // by formatForLeadingBytes; empty: none
    };
    const Case cases[] = {
        {bmp, "BMP", "BMP"},
        {bmpWithReserved, "", "BMP"},  // a stream's reader checks the rest
        {"BM", "", "BMP"},
        {"B", "", ""},
        {"\x89PNG\r\n\x1A\n", "PNG", "PNG"},
        {"\x89PNG\r\n", "", ""},
        {"GIF89a", "GIF", "GIF"},
        {"P1\n", "PBM", "PBM"},
        {"P5 ", "PGM", "PGM"},
        {"P6\n", "PPM", "PPM"},
        {"P7\n", "PAM", "PAM"},
        {"P8\n", "", ""},
        {"\xFF\xD8\xFF\xE0", "JPEG", "JPEG"},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "WebP", "WebP"},
        {std::string("II*\0", 4), "TIFF", "TIFF"},
        {std::string("MM\0*", 4), "TIFF", "TIFF"},
        {std::string("\0\0\1\0\1\0", 6), "", ""},  // icons are told by name alone
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const PictureFileFormat* whole = formatForSignature(c.head);
        const PictureFileFormat* leading = formatForLeadingBytes(c.head);
        EXPECT_EQ(whole ? whole->name : "", c.whole) << c.head;
        EXPECT_EQ(leading ? leading->name : "", c.leading) << c.head;
    }
    // A recognised signature can still name a format that is not read: three JPEG bytes are enough
    // for formatForSignature, which gives the Unread codec.
    for (const std::string_view unread : {"\xFF\xD8\xFF"sv})
        EXPECT_EQ(formatForSignature(unread)->codec, PictureCodec::Unread);
}

// The codec comes from the extension of the last path component only, so "d.png/out.Bmp" is BMP. A
// readable format that is not written (jpg, ico), a name without an extension, and "-" all give
// Unread.
TEST(PictureFormats, WrittenCodecByOutputName) {
    const std::pair<std::string_view, PictureCodec> cases[] = {
        {"out.bmp", PictureCodec::Bmp},       {"OUT.PNG", PictureCodec::Png},
        {"d.png/out.Bmp", PictureCodec::Bmp}, {"out.jpg", PictureCodec::Unread},
        {"out.ico", PictureCodec::Unread},    {"out", PictureCodec::Unread},
        {"-", PictureCodec::Unread},
    };
    for (const auto& [name, codec] : cases) EXPECT_EQ(writtenCodec(name), codec) << name;
    // The list shown to users is exactly the two formats marked as written in the extension table
    // above.
    EXPECT_EQ(writtenExtensionsShown(), ".bmp, .png");
}

}  // namespace
}  // namespace quintarel
