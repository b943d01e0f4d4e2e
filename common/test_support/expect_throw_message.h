#pragma once
// Checks on the text of an error: EXPECT_THROW_MSG(statement, type, text)
// passes when the statement throws `type` with exactly that message.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform_error.h"

namespace quintarel::testing {

// The message of the `E` that f() throws, or nothing when it returns. Any
// other exception passes through.
template <typename E = PlatformError, typename F>
std::optional<std::string> thrownMessage(F&& f) {
    try {
        f();
    } catch (const E& e) {
        if constexpr (requires { e.message(); })
            return std::string(e.message());
        else
            return std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace quintarel::testing

#define EXPECT_THROW_MSG(statement, exception, expected)                        \
    do {                                                                        \
        const std::optional<std::string> thrown_message =                       \
            ::quintarel::testing::thrownMessage<exception>([&] { statement; }); \
        if (thrown_message)                                                     \
            EXPECT_EQ(*thrown_message, expected) << #statement;                 \
        else                                                                    \
            ADD_FAILURE() << #statement " throws no " #exception;               \
    } while (false)
