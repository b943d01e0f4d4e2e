/*
 * Turns a png::Decoder into a RowSource that hands out rows top to bottom. openPngRows builds the
 * decoder over the byte reader and gives nullptr for an interlaced picture. PngRows then decodes
 * each requested row straight into the caller's pixels and applies the alpha rule to it.
 */
#include "png_rows.h"

#include "png_decoder.h"

namespace quintarel {
namespace {

class PngRows final : public RowSource {
  public:
    PngRows(std::unique_ptr<png::Decoder> png, AlphaRule transparentAs)
        : png_(std::move(png)), transparentAs_(transparentAs) {}

    std::int32_t width() const override { return static_cast<std::int32_t>(png_->width()); }
    std::int32_t height() const override { return static_cast<std::int32_t>(png_->height()); }

    void readRows(std::size_t count, std::uint32_t* out) override {
        const std::size_t width = png_->width();
        for (std::size_t i = 0; i < count; ++i, out += width) {
            // Each pixel is one 32-bit word, so a row of `width` pixels is filled byte by byte
            // through the word pointer.
            png_->readRow(reinterpret_cast<std::uint8_t*>(out));
            png::finishPixels(out, width, transparentAs_);
            // next_ counts the rows given out, so finish runs once, right after the last row, and
            // the chunks after the image are checked then.
            if (++next_ == png_->height()) png_->finish();
        }
    }

  private:
    std::unique_ptr<png::Decoder> png_;
    AlphaRule transparentAs_;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<RowSource> openPngRows(ReadBytes read, AlphaRule transparentAs) {
    auto png = std::make_unique<png::Decoder>(std::move(read));
    if (png->interlaced()) return nullptr;
    return std::make_unique<PngRows>(std::move(png), transparentAs);
}

}  // namespace quintarel
