#pragma once
// A listing's bytes read from a stream in pieces, refused as soon as the
// bytes show they are no listing: a first line of text that is neither a
// "Rem " nor a "Data " line nor an RTF document's start, or a line longer
// than any listing holds. Garbage costs its first line, not its length.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace quintarel {

// Far above the longest line the programs write, in either number form.
inline constexpr std::size_t MaxListingLineBytes = std::size_t{64} << 10;

// `expected`, the length when it is known (a file's), is reserved at once.
// Throws ListingFault naming the line, or PlatformError(StreamReadError).
std::string readListingText(std::istream& in, std::size_t expected = 0);

}  // namespace quintarel
