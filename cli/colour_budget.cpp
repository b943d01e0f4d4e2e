/*
 * Brings a picture within a colour budget before its census. With --reduce auto, AutoSteps counts
 * the distinct colours at each of four reduction steps, and fitting picks the first step within
 * the limit, which is then applied in place. With --colours, the picture is quantized to the
 * limit, with the fixed colours kept first. One of the 256 slots is held back when a clear colour
 * is in play. With asRead, the 32768 reduction is kept outright when its colours fit beside the
 * fixed ones.
 */
#include "colour_budget.h"

#include <algorithm>

#include "cli_messages.h"
#include "colour_points.h"

namespace quintarel::cli {

namespace {

// The order here is the order fitting tries the steps in, so it decides which step is taken when
// several fit.
constexpr std::array<Reduction, 4> Steps{Reduction::To32768, Reduction::To4096, Reduction::To512,
                                         Reduction::To64};

// Gives the step's count as text for autoNote; the trailing empty string is reached only for a
// value outside these four.
const char* stepName(Reduction step) {
    switch (step) {
        case Reduction::To32768:
            return "32768";
        case Reduction::To4096:
            return "4096";
        case Reduction::To512:
            return "512";
        case Reduction::To64:
            return "64";
    }
    return "";
}

// When a clear slot is needed, applyBudget takes one slot away from this for the limit.
constexpr std::size_t TableSlots = 256;

}  // namespace

// Each step gets one flag per grid place, all unset; counts_ starts at zero.
AutoSteps::AutoSteps() {
    for (auto& seen : seen_) seen.assign(quantize::GridPlaces, false);
}

void AutoSteps::add(const WorkingPicture& picture) {
    const std::uint32_t* pixels = picture.pixelData();
    const std::size_t count =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    // Only the previous pixel is compared, so a run of one colour is looked up once; starting from
    // ClearPixel skips a leading run of clear pixels.
    std::uint32_t last = static_cast<std::uint32_t>(ClearPixel);
    for (std::size_t i = 0; i < count; ++i) {
        if (pixels[i] == last) continue;
        last = pixels[i];
        // Each step keeps fewer of the same top bits, so its colours fall
        // on places of the 5-bit grid one to one.
        for (std::size_t s = 0; s < Steps.size(); ++s) {
            const auto place =
                quantize::gridPlace(reducedColour(static_cast<PixelColour>(last), Steps[s]));
            // The flags stop a colour that returns after others from being counted twice, so
            // counts_[s] is the number of distinct places at step s.
            if (!seen_[s][place]) {
                seen_[s][place] = true;
                ++counts_[s];
            }
        }
    }
}

Reduction AutoSteps::fitting(std::size_t limit) const {
    // For example, counts {900, 300, 120, 40} with limit 255 give the third step; when none fits,
    // the last is returned even though it is over the limit.
    for (std::size_t s = 0; s < Steps.size(); ++s)
        if (counts_[s] <= limit) return Steps[s];
    return Steps.back();
}

std::string autoNote(Reduction step, messages::Language language) {
    return messages::format(messages::ReducedAuto.in(language), stepName(step));
}

bool hasClearPixel(const WorkingPicture& picture) {
    const std::uint32_t* pixels = picture.pixelData();
    const std::size_t count =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    return std::find(pixels, pixels + count, static_cast<std::uint32_t>(ClearPixel)) !=
           pixels + count;
}

bool mapsFromColoursAsRead(const ColourBudget& budget, const std::vector<Reduction>& reductions) {
    return budget.colours && !budget.reduceAuto && reductions.size() == 1 &&
           reductions.front() == Reduction::To32768;
}

Budgeted applyBudget(WorkingPicture& picture, const ColourBudget& budget,
                     const std::vector<PixelColour>& fixed, bool asRead) {
    Budgeted done;
    // With neither option set, nothing changes and both results stay empty.
    if (!budget.reduceAuto && !budget.colours) return done;
    std::vector<PixelColour> fixedColours;
    for (const PixelColour c : fixed)
        if (c != ClearPixel) fixedColours.push_back(c);
    // A ClearPixel in fixed is dropped from fixedColours, so the sizes differ exactly when fixed
    // held one.
    const bool clearSlot = fixedColours.size() != fixed.size() || hasClearPixel(picture);
    // For example, --colours 256 with a clear pixel gives min(256, 255) = 255; without --colours,
    // auto alone fits within 256 or 255.
    const std::size_t limit = std::min<std::size_t>(budget.colours.value_or(TableSlots),
                                                    TableSlots - (clearSlot ? 1 : 0));
    if (budget.reduceAuto) {
        AutoSteps steps;
        steps.add(picture);
        done.autoStep = steps.fitting(limit);
        reduceColours(picture, takeSize(picture), *done.autoStep);
    }
    // Auto alone stops here, leaving quantized empty.
    if (!budget.colours) return done;
    const quantize::QuantizeRequest request{static_cast<int>(limit), fixedColours, budget.dither};
    if (asRead) {
        // Reduces a copy, so the unreduced picture is still there for quantizing if the reduced
        // colours do not fit.
        WorkingPicture reduced = picture;
        reduceColours(reduced, takeSize(reduced), Reduction::To32768);
        const std::size_t count =
            static_cast<std::size_t>(reduced.width()) * static_cast<std::size_t>(reduced.height());
        // The room is clamped at zero: with limit 255 and 10 fixed colours it is 245, and with
        // more fixed colours than the limit it is 0.
        const std::size_t room = limit - std::min(limit, fixedColours.size());
        if (auto own = quantize::coloursWithin(reduced.pixelData(), count, fixedColours, room)) {
            picture = std::move(reduced);
            done.quantized = {false, std::move(*own)};
            return done;
        }
    }
    // Quantizes the picture itself, which is already reduced if auto ran.
    done.quantized = quantize::quantizePicture(picture, request);
    return done;
}

}  // namespace quintarel::cli
