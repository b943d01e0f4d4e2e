#pragma once
// The standard output of a command run for the page: kept in memory, and
// counted as it grows so that the page can show how far a long command is.

#include <cstddef>
#include <exception>
#include <functional>
#include <streambuf>
#include <string>

namespace quintarel::web {

// How far the output has come: its bytes; in its data lines ("Data ...",
// one value a pixel in a listing) the values set apart by commas, and the
// digits of hexadecimal ones, which follow each other without a break; and,
// for a BMP file, the size its header gives.
struct OutputCount {
    std::size_t bytes = 0;
    std::size_t separated = 0;
    std::size_t digits = 0;
    std::size_t fileBytes = 0;
};

// Collects everything written into one string, telling `report` after each
// piece (the core writes in pieces of about a megabyte).
class CountingOutput : public std::streambuf {
  public:
    using Report = std::function<void(const OutputCount&)>;
    // `expected`: about how long the output will be, room taken at once so
    // that a long listing is not copied each time it outgrows its string
    // (when there is no room for that, the string grows as it goes).
    explicit CountingOutput(Report report, std::size_t expected = 0) : report_(std::move(report)) {
        try {
            text_.reserve(expected);
        } catch (const std::exception&) {
        }
    }

    std::string take() { return std::move(text_); }

  protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int_type overflow(int_type c) override;

  private:
    void count();

    Report report_;
    std::string text_;
    OutputCount counted_;
    std::size_t countedTo_ = 0;  // where the first line not yet counted starts
};

}  // namespace quintarel::web
