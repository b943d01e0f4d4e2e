#pragma once
// A listing that cannot be read back: a PlatformError whose message, in both
// languages, follows the place of the fault ("line 3, column 7: not a
// decimal number").

#include <cstddef>
#include <initializer_list>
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

// The message `text` with each "%s" filled by `values` in turn, after the place.
[[noreturn]] void throwListingFault(ListingPlace place, messages::Text text,
                                    std::initializer_list<std::string_view> values = {});

}  // namespace quintarel
