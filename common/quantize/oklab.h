#pragma once
// Oklab, a space where equal distances look about equally different: from
// the sRGB channels of a PixelColour (red in the low byte) and back.

#include "working_picture.h"

namespace quintarel::quantize {

struct Lab {
    float L = 0;
    float a = 0;
    float b = 0;
};

Lab labOf(PixelColour colour);

// The sRGB colour nearest to `lab`, each channel clamped to 0-255.
PixelColour colourOfLab(const Lab& lab);

inline float squaredDistance(const Lab& x, const Lab& y) {
    const float dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return dL * dL + da * da + db * db;
}

}  // namespace quintarel::quantize
