#pragma once
// Where a decoder's bytes come from: a file read in pieces, or bytes already
// in memory. Decoders ask only for what they need, so a file whose header is
// refused costs its header, and an accepted one its pixel data once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quintarel {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The length as it was when the source was opened.
    virtual std::uint64_t size() const = 0;
    // Up to `length` bytes from `offset`; fewer only where the data ends.
    // The span points into memory or into `scratch`, and stays valid until
    // the next read into the same scratch. Throws PlatformError when reading fails.
    virtual std::span<const std::uint8_t> read(std::uint64_t offset, std::size_t length,
                                               std::vector<std::uint8_t>& scratch) = 0;
};

class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::span<const std::uint8_t> read(std::uint64_t offset, std::size_t length,
                                       std::vector<std::uint8_t>&) override {
        if (offset >= bytes_.size()) return {};
        const auto at = static_cast<std::size_t>(offset);
        return bytes_.subspan(at, std::min(length, bytes_.size() - at));
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

// Reads through a window of the source that moves forward as needed: small
// field reads scattered over a few places cost one read each place.
class SourceWindow {
  public:
    static constexpr std::size_t DefaultSpan = std::size_t{256} << 10;

    explicit SourceWindow(ByteSource& source, std::size_t span = DefaultSpan)
        : source_(source), span_(span) {}

    std::uint64_t size() const { return source_.size(); }

    // `length` bytes from `offset`, or fewer where the data ends.
    std::span<const std::uint8_t> at(std::uint64_t offset, std::size_t length) {
        if (offset < start_ || offset - start_ + length > window_.size()) {
            // A window that reaches the end of the data already holds all there is.
            if (!(atEnd_ && offset >= start_)) {
                const std::size_t want = std::max(length, span_);
                window_ = source_.read(offset, want, scratch_);
                start_ = offset;
                atEnd_ = window_.size() < want;
            }
        }
        const std::uint64_t from = offset - start_;
        if (from >= window_.size()) return {};
        return window_.subspan(static_cast<std::size_t>(from),
                               std::min<std::size_t>(length, window_.size() - from));
    }

  private:
    ByteSource& source_;
    std::size_t span_;
    std::uint64_t start_ = 0;
    std::span<const std::uint8_t> window_;
    bool atEnd_ = false;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace quintarel
