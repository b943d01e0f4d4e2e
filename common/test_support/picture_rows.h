#pragma once
// A picture's rows as a RowSource, for comparing a pass over rows with one
// over the whole picture: rows must be asked for in order and no further
// than the last; reading fails once `failAtRow` would be reached.

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "row_source.h"
#include "working_picture.h"

namespace quintarel::testing {

class PictureRows final : public RowSource {
  public:
    explicit PictureRows(const WorkingPicture& picture, std::size_t failAtRow = SIZE_MAX)
        : picture_(picture), failAtRow_(failAtRow) {}
    std::int32_t width() const override { return picture_.width(); }
    std::int32_t height() const override { return picture_.height(); }
    void readRows(std::size_t count, std::uint32_t* out) override {
        const auto width = static_cast<std::size_t>(picture_.width());
        if (next_ + count > static_cast<std::size_t>(picture_.height()))
            throw std::logic_error("read past the last row");
        if (next_ + count > failAtRow_) throw std::runtime_error("read failed");
        std::copy_n(picture_.pixelData() + next_ * width, count * width, out);
        next_ += count;
    }

  private:
    const WorkingPicture& picture_;
    std::size_t failAtRow_;
    std::size_t next_ = 0;
};

}  // namespace quintarel::testing
