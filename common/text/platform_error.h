#pragma once
// The one error type for failures the programs do not handle themselves:
// files that cannot be read or written, pixel access on a picture without a
// bitmap, addend texts that are not integers, a full text box. It carries the
// message a user sees, in both languages; the windows show the Japanese one
// in the error box. Where quintarel says more than the windows (why a file
// could not be made, where a bitmap ends), the windows keep their own text.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "messages.h"

namespace quintarel {

class PlatformError : public std::runtime_error {
  public:
    // A message from the table, with the argument for its "%s" if it has one.
    explicit PlatformError(messages::Text text, std::string_view argument = {})
        : PlatformError(messages::format(text.ja, argument), messages::format(text.en, argument)) {}
    // A message already written out in both languages.
    PlatformError(std::string japanese, std::string english)
        : std::runtime_error(japanese),
          japanese_(std::move(japanese)),
          english_(std::move(english)) {}
    // A message with two "%s", filled in order.
    PlatformError(messages::Text text, std::string_view first, std::string_view second)
        : PlatformError(messages::format(messages::format(text.ja, first), second),
                        messages::format(messages::format(text.en, first), second)) {}
    // A message known in one language only.
    explicit PlatformError(std::string_view message)
        : PlatformError(std::string(message), std::string(message)) {}
    // A message the windows show as `windows` and quintarel words more
    // closely, in both languages.
    PlatformError(std::string windows, std::string japanese, std::string english)
        : std::runtime_error(windows),
          windows_(std::move(windows)),
          japanese_(std::move(japanese)),
          english_(std::move(english)) {}

    // The Japanese text the windows show.
    const std::string& message() const { return windows_ ? *windows_ : japanese_; }
    // The text quintarel shows.
    const std::string& message(messages::Language language) const {
        return language == messages::Language::Japanese ? japanese_ : english_;
    }

  private:
    std::optional<std::string> windows_;  // only where it differs
    std::string japanese_;
    std::string english_;
};

// Why a system call failed, from its errno value: a text of the table for the
// usual reasons, else the C library's English description in either language.
std::string systemReason(int error, messages::Language language);

// `text` (with `argument` for its "%s") and the reason for `error`, an errno
// value, after it (none for 0): the windows show `text` alone.
PlatformError withSystemReason(messages::Text text, std::string_view argument, int error);

// The error box adds "." when the message's last character sorts after "."
// (digits, letters and every Japanese character do; blanks and most
// punctuation do not).
std::string withClosingPeriod(std::string_view message);

}  // namespace quintarel
