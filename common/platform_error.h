#pragma once
// The one error type for failures the programs do not handle themselves:
// files that cannot be read or written, pixel access on a picture without a
// bitmap, addend texts that are not integers, a full text box. It carries the
// exact message a user sees; the windows show it in the error box.

#include <stdexcept>
#include <string>
#include <string_view>

namespace quintarel {

class PlatformError : public std::runtime_error {
  public:
    explicit PlatformError(std::string_view message) : std::runtime_error(std::string(message)) {}
    std::string message() const { return what(); }
};

// The error box adds "." when the message's last character sorts after "."
// (digits, letters and every Japanese character do; blanks and most
// punctuation do not).
std::string withClosingPeriod(std::string_view message);

}  // namespace quintarel
