/*
 * Converts between packed sRGB PixelColours and Oklab. labOf takes red from the low byte, green
 * from the next and blue from the third, and makes each channel linear through a 256-entry table
 * built on first use. It then applies Oklab's matrix to LMS, a cube root, and Oklab's second
 * matrix. colourOfLab inverts these steps: the inverse matrix, cubing, and sRGB encoding with
 * rounding and clamping of each channel.
 */
#include "oklab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace quintarel::quantize {

namespace {

// Each 8-bit sRGB channel made linear, computed once.
const std::array<double, 256>& linearTable() {
    // As a function-local static, the table is built by the first call only, and C++ makes that
    // initialisation thread-safe.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double c = static_cast<double>(i) / 255.0;
            // This is the sRGB decoding curve: linear below 0.04045, a 2.4 power above it. For
            // example, 255 gives c = 1 and maps to 1.0.
            t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

std::uint32_t encoded(double linear) {
    const double c = linear <= 0.0031308 ? 12.92 * linear
                                         : 1.055 * std::pow(std::max(linear, 0.0), 1 / 2.4) - 0.055;
    // A Lab point outside the sRGB gamut can decode to a linear value below 0 or above 1. The
    // clamp turns, for example, an encoded 1.2 (306 after scaling) into 255.
    return static_cast<std::uint32_t>(std::clamp(std::lround(c * 255.0), 0L, 255L));
}

}  // namespace

Lab labOf(PixelColour colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    const auto& linear = linearTable();
    const double r = linear[c & 0xFFu];
    const double g = linear[(c >> 8) & 0xFFu];
    const double b = linear[(c >> 16) & 0xFFu];
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {static_cast<float>(0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s),
            static_cast<float>(1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s),
            static_cast<float>(0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)};
}

PixelColour colourOfLab(const Lab& lab) {
    const double l = lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
    const double m = lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
    const double s = lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
    // Cubing undoes the cube roots that labOf takes.
    const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    const std::uint32_t r = encoded(4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3);
    const std::uint32_t g = encoded(-1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3);
    const std::uint32_t b = encoded(-0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3);
    // Red goes in the low byte and blue in bits 16 to 23, as labOf expects; the top byte stays
    // zero.
    return static_cast<PixelColour>(r | g << 8 | b << 16);
}

}  // namespace quintarel::quantize
