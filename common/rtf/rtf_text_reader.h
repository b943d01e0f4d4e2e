#pragma once
// Our own RTF documents read back into their text: one line per paragraph,
// with the escapes the writer makes (\'xx, \uN with its fallback, \tab,
// \\, \{, \}) undone. Not a general RTF reader: groups that are not text
// (the font table, any "\*" destination) are skipped and other control
// words are ignored.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quintarel {

// True when the bytes begin as an RTF document does: "{\rtf".
bool isRtfDocument(std::string_view bytes);

// The document's text as UTF-8, each paragraph followed by "\n"; text after
// the last paragraph mark ends without one. Throws
// PlatformError(RtfUnbalanced) when the groups do not close as they open.
std::string rtfPlainText(std::string_view rtf);

// The same text, read in pieces from a document given in pieces: only a
// piece of each is held, however long the document. `more` fills up to
// `length` bytes and returns how many (0 at the document's end).
class RtfTextStream {
  public:
    using ReadMore = std::function<std::size_t(char* into, std::size_t length)>;
    explicit RtfTextStream(ReadMore more);
    ~RtfTextStream();
    RtfTextStream(const RtfTextStream&) = delete;
    RtfTextStream& operator=(const RtfTextStream&) = delete;

    // Up to `length` bytes of the text; fewer only at its end, 0 there.
    // Throws PlatformError(RtfUnbalanced) when the document's groups do not
    // close as they open (as soon as its end shows it), or what `more` throws.
    std::size_t read(char* into, std::size_t length);

    class Reader;

  private:
    std::unique_ptr<Reader> reader_;
    std::string text_;  // read, not yet handed out from `given_`
    std::size_t given_ = 0;
};

}  // namespace quintarel
