/*
 * Serves a bitmap's rows to code that reads them once. skipRows reads and drops rows through a
 * single reused row buffer. PixelStream::take hands out pixel counts that need not end on a row.
 * It first uses what is left of a row split by the last call, then reads whole rows straight into
 * `out`, then reads one more row into carry_ and copies only its head. carry_ and carried_ persist
 * between calls, so each call starts where the last one stopped.
 */
#include "row_source.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quintarel {

// The default, for sources that read only in order: a call here is a programming error, so it
// throws logic_error rather than PlatformError.
void RowSource::readRowsAt(std::size_t /*first*/, std::size_t /*count*/,
                           std::uint32_t* /*out*/) const {
    throw std::logic_error("rows read by place where the source reads only in order");
}

void skipRows(RowSource& rows, std::size_t count) {
    std::vector<std::uint32_t> row(static_cast<std::size_t>(rows.width()));
    for (std::size_t i = 0; i < count; ++i) rows.readRows(1, row.data());
}

void PixelStream::take(std::size_t count, std::uint32_t* out) {
    const std::size_t left = carry_.size() - carried_;
    const std::size_t first = std::min(left, count);
    if (first > 0) std::memcpy(out, carry_.data() + carried_, first * sizeof(std::uint32_t));
    carried_ += first;
    out += first;
    count -= first;
    if (count == 0) return;
    const auto width = static_cast<std::size_t>(rows_.width());
    // Example: width 10, 3 pixels left in carry_, count 25. The 3 are copied, 22 remain, whole = 2
    // rows (20 pixels) go straight to out, and 2 remain. One more row is read into carry_, its
    // first 2 pixels are copied, and carried_ = 2 leaves 8 for the next call.
    const std::size_t whole = count / width;
    if (whole > 0) rows_.readRows(whole, out);
    out += whole * width;
    count -= whole * width;
    if (count == 0) return;
    carry_.resize(width);
    rows_.readRows(1, carry_.data());
    std::memcpy(out, carry_.data(), count * sizeof(std::uint32_t));
    carried_ = count;
}

}  // namespace quintarel
