#include "bmp_rows.h"

#include <algorithm>
#include <vector>

#include "bmp_faults.h"
#include "bmp_layout.h"
#include "bmp_row_decoder.h"

namespace quintarel {
namespace {

// Rows are read this many bytes at a time (at least one row).
constexpr std::size_t PieceBytes = std::size_t{256} << 10;

class BmpRows final : public RowSource {
  public:
    BmpRows(std::unique_ptr<ByteSource> file, const bmp::Layout& layout, AlphaRule transparentAs)
        : file_(std::move(file)), layout_(layout), decode_(layout_, transparentAs) {}

    std::int32_t width() const override { return layout_.width; }
    std::int32_t height() const override { return layout_.height; }

    void readRows(std::size_t count, std::uint32_t* out) override {
        readInto(next_, count, out, scratch_);
        next_ += count;
    }

    bool readsAnyRow() const override { return true; }

    void readRowsAt(std::size_t first, std::size_t count, std::uint32_t* out) const override {
        thread_local std::vector<std::uint8_t> scratch;
        readInto(first, count, out, scratch);
    }

  private:
    // Rows [first, first + count) from the top at `out`, read through `scratch`.
    void readInto(std::size_t first, std::size_t count, std::uint32_t* out,
                  std::vector<std::uint8_t>& scratch) const {
        const auto width = static_cast<std::size_t>(layout_.width);
        const auto height = static_cast<std::size_t>(layout_.height);
        const std::size_t stride = layout_.rowStride;
        const std::size_t rowsPerPiece = std::max<std::size_t>(1, PieceBytes / stride);
        while (count > 0) {
            const std::size_t rows = std::min(rowsPerPiece, count);
            // The piece's first row in storage order: the top rows of a
            // bottom-up bitmap are stored last.
            const std::size_t stored = layout_.topDown ? first : height - first - rows;
            const std::uint64_t from = stored * std::uint64_t{stride};
            // The last stored row may lack its padding.
            const auto length = static_cast<std::size_t>(
                std::min<std::uint64_t>(rows * stride, layout_.pixelBytes - from));
            const auto piece = file_->read(layout_.pixelOffset + from, length, scratch);
            // The file shrank after its header was read.
            if (piece.size() < length) bmp::pixelsCut(layout_, stored + piece.size() / stride);
            for (std::size_t i = 0; i < rows; ++i, out += width) {
                const std::size_t at = layout_.topDown ? i : rows - 1 - i;
                decode_(piece.data() + at * stride, out);
            }
            first += rows;
            count -= rows;
        }
    }

    std::unique_ptr<ByteSource> file_;
    bmp::Layout layout_;
    bmp::RowDecoder decode_;
    std::size_t next_ = 0;  // the next row to read, counted from the top
    std::vector<std::uint8_t> scratch_;
};

}  // namespace

std::unique_ptr<RowSource> openBmpRows(std::unique_ptr<ByteSource> file, AlphaRule transparentAs) {
    std::vector<std::uint8_t> scratch;
    const std::size_t headLength =
        static_cast<std::size_t>(std::min<std::uint64_t>(file->size(), bmp::LayoutHeadBytes));
    const auto head = file->read(0, headLength, scratch);
    if (head.size() < headLength) bmp::headerCut(head, head.size());
    const bmp::Layout layout = bmp::readLayout(head, file->size());
    if (layout.encoding == bmp::Encoding::Rle8 || layout.encoding == bmp::Encoding::Rle4)
        return nullptr;
    return std::make_unique<BmpRows>(std::move(file), layout, transparentAs);
}

}  // namespace quintarel
