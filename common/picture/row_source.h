#pragma once
// A bitmap's pixels as its file gives them, a few rows at a time from the
// top, for work that passes over the picture once and need not hold it:
// the same pixels, in the same order, that the whole picture would hold.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quintarel {

class RowSource {
  public:
    virtual ~RowSource() = default;
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    // Fills `count` whole rows (width() * count pixels, each as
    // WorkingPicture holds it) at `out`, from the first row not yet read
    // down. Throws PlatformError as the picture's reader does.
    virtual void readRows(std::size_t count, std::uint32_t* out) = 0;

    // Whether readRowsAt may be called: rows of fixed place in the file,
    // read by offset, so that several threads can each read their own.
    virtual bool readsAnyRow() const { return false; }
    // Fills rows [first, first + count) (counted from the top) at `out`, as
    // readRows gives them, from any thread at once; readRows' place is
    // left as it was. Only where readsAnyRow().
    virtual void readRowsAt(std::size_t first, std::size_t count, std::uint32_t* out) const;
};

// Reads `count` rows and keeps none of them: so that a picture refused
// before its pixels are needed still fails first as a damaged file would.
void skipRows(RowSource& rows, std::size_t count);

// Pixels of a RowSource in any counts, rows split where a count ends.
class PixelStream {
  public:
    explicit PixelStream(RowSource& rows) : rows_(rows) {}
    // Fills the next `count` pixels at `out`; no more than the picture holds.
    void take(std::size_t count, std::uint32_t* out);

  private:
    RowSource& rows_;
    std::vector<std::uint32_t> carry_;  // the rest of a row split by the last count
    std::size_t carried_ = 0;           // where the rest starts in carry_
};

}  // namespace quintarel
