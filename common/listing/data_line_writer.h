#pragma once
// "Data " lines written straight into an output buffer, by the packer's rule
// (DataLinePacker): a line is ended once its text passes 62 characters, or
// at the last value of a section that closes there, and in decimal mode a
// "," follows every value. For output that is not a text box: no line is
// made on its own, and a buffer goes out only when it is full.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quintarel {

class DataLineWriter {
  public:
    using Output = std::function<void(std::string_view)>;
    static constexpr std::size_t BufferSize = std::size_t{1} << 20;
    // The most a caller may reserve at once.
    static constexpr std::size_t MaxReserve = 4096;
    // A line's text is ended once it is longer than this.
    static constexpr std::size_t FullPending = 62;

    // `lineEnd` follows every line ("\n" for plain text).
    DataLineWriter(Output output, std::string_view lineEnd, bool hexadecimal);

    void startSection() {
        open_ = false;
        comma_ = false;
        pending_ = 0;
    }

    void add(const char* text, std::size_t length, bool lastOfSection) {
        char* p = reserve(length + 8 + lineEnd_.size());
        if (!open_) {
            std::memcpy(p, "Data ,", 6);
            p += comma_ ? 6 : 5;
            pending_ = comma_ ? 1 : 0;
            open_ = true;
        }
        std::memcpy(p, text, length);
        p += length;
        pending_ += length;
        if (lastOfSection || pending_ > FullPending) {
            p = endLine(p);
            comma_ = !hexadecimal_;
        } else if (!hexadecimal_) {
            *p++ = ',';
            ++pending_;
        }
        used_ = static_cast<std::size_t>(p - buffer_.get());
    }

    // Closes a section that has no last-value mark.
    void closeSection() {
        if (open_)
            used_ = static_cast<std::size_t>(endLine(reserve(lineEnd_.size())) - buffer_.get());
        startSection();
    }

    // Room for `bytes` (at most MaxReserve) at the end of the buffer; after
    // writing there, say where the text ends with advance.
    char* reserve(std::size_t bytes) {
        if (used_ + bytes > BufferSize + MaxReserve) flush();
        return buffer_.get() + used_;
    }
    void advance(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
    // Ends a line whose text the caller wrote after reserving room.
    char* endLine(char* p) {
        std::memcpy(p, lineEnd_.data(), lineEnd_.size());
        open_ = false;
        pending_ = 0;
        return p + lineEnd_.size();
    }

    std::string_view lineEnd() const { return lineEnd_; }
    bool hexadecimal() const { return hexadecimal_; }
    const Output& output() const { return output_; }

    // Passes the buffer on when it holds anything (at least BufferSize bytes
    // go out at a time otherwise).
    void flush();

  private:
    Output output_;
    std::string lineEnd_;
    bool hexadecimal_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool open_ = false;        // "Data " is written and the line not ended
    bool comma_ = false;       // the next line begins with ","
    std::size_t pending_ = 0;  // the line's text after "Data "
};

}  // namespace quintarel
