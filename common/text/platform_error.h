#pragma once
// The one error type for failures the programs do not handle themselves:
// files that cannot be read or written, pixel access on a picture without a
// bitmap, addend texts that are not integers, a full text box. It carries the
// message a user sees, in both languages; the windows show the Japanese one
// in the error box.

#include <stdexcept>
#include <string>
#include <string_view>

#include "messages.h"

namespace quintarel {

class PlatformError : public std::runtime_error {
  public:
    // A message from the table, with the argument for its "%s" if it has one.
    explicit PlatformError(messages::Text text, std::string_view argument = {})
        : std::runtime_error(messages::format(text.ja, argument)),
          text_(text),
          argument_(argument) {}
    // A message known in one language only.
    explicit PlatformError(std::string_view message)
        : std::runtime_error(std::string(message)), text_{}, argument_(message) {}

    std::string message() const { return what(); }
    std::string message(messages::Language language) const {
        if (text_.ja.empty()) return what();
        return messages::format(text_.in(language), argument_);
    }

  private:
    messages::Text text_;
    std::string argument_;
};

// The error box adds "." when the message's last character sorts after "."
// (digits, letters and every Japanese character do; blanks and most
// punctuation do not).
std::string withClosingPeriod(std::string_view message);

}  // namespace quintarel
