#pragma once
// A listing that cannot be read back: the message in both languages, after
// the place of the fault ("line 3, column 7: not a decimal number").

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "messages.h"
#include "platform_error.h"

namespace quintarel {

// A line of the listing, counted from 1, and a column in it, counted from 1;
// 0 leaves it out.
struct ListingPlace {
    std::size_t line = 0;
    std::size_t column = 0;
};

class ListingFault : public PlatformError {
  public:
    ListingFault(std::string japanese, std::string english)
        : PlatformError(japanese), english_(std::move(english)) {}

    using PlatformError::message;  // the Japanese text
    std::string message(messages::Language language) const {
        return language == messages::Language::Japanese ? message() : english_;
    }

  private:
    std::string english_;
};

// The message `text` with each "%s" filled by `values` in turn, after the place.
[[noreturn]] void throwListingFault(ListingPlace place, messages::Text text,
                                    std::initializer_list<std::string_view> values = {});

}  // namespace quintarel
