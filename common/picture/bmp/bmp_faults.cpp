/*
 * Turns each way a bitmap can be cut short or refused into a PlatformError: the windows' own
 * Japanese text, then Japanese and English texts saying where the file ends or why it is invalid.
 */
#include "bmp_faults.h"

#include <algorithm>
#include <string>

#include "messages.h"
#include "platform_error.h"

namespace quintarel::bmp {

namespace {

[[noreturn]] void fault(messages::Text windows, messages::Text closer,
                        std::string_view argument = {}) {
    throw PlatformError(std::string(windows.ja), messages::format(closer.ja, argument),
                        messages::format(closer.en, argument));
}

[[noreturn]] void cutShort(messages::Text closer, std::string_view argument = {}) {
    fault(messages::StreamReadError, closer, argument);
}

}  // namespace

void headerCut(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    if (fileSize == 0) cutShort(messages::BmpEmpty);
    constexpr std::uint8_t Signature[] = {'B', 'M'};
    // A file shorter than two bytes is compared only as far as it goes: a lone "B" counts as cut
    // short, not as lacking the signature.
    const std::size_t given = std::min<std::size_t>(head.size(), sizeof Signature);
    if (!std::equal(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(given), Signature))
        cutShort(messages::BmpNoSignature);
    cutShort(messages::BmpHeaderCut);
}

void pixelsCut(const Layout& layout, std::uint64_t stored) {
    const auto height = static_cast<std::uint64_t>(layout.height);
    // Reports the row in picture order: height 10 stored bottom-up turns stored row 3 into y 6; a
    // count past the end is clamped to the last row.
    stored = std::min(stored, height - 1);
    const std::uint64_t y = layout.topDown ? stored : height - 1 - stored;
    cutShort(messages::BmpPixelsCutInRow, std::to_string(y));
}

void pixelsCut() { cutShort(messages::BmpPixelsCut); }

void noSignature() { fault(messages::InvalidBitmap, messages::BmpNoSignature); }

void invalid(messages::Text reason, std::string_view argument) {
    const messages::Text message = messages::InvalidBitmap;
    throw PlatformError(
        std::string(message.ja),
        std::string(message.ja) + " (" + messages::format(reason.ja, argument) + ")",
        std::string(message.en) + ": " + messages::format(reason.en, argument));
}

}  // namespace quintarel::bmp
