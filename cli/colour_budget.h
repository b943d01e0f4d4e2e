#pragma once
// A picture brought within --colours and --reduce auto before its census:
// the step auto takes, then the colours chosen for it.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "colour_reduction.h"
#include "messages.h"
#include "options.h"
#include "quantize.h"

namespace quintarel::cli {

// The colours at each step --reduce auto tries (32768, 4096, 512, 64), over
// one picture or all of a set; clear pixels are not counted.
class AutoSteps {
  public:
    AutoSteps();
    void add(const WorkingPicture& picture);
    // The first step at which at most `limit` colours are left; else the last.
    Reduction fitting(std::size_t limit) const;

  private:
    std::array<std::vector<bool>, 4> seen_;
    std::array<std::size_t, 4> counts_{};
};

// "note: --reduce auto took 4096".
std::string autoNote(Reduction step, messages::Language language);

bool hasClearPixel(const WorkingPicture& picture);

struct Budgeted {
    std::optional<Reduction> autoStep;  // with --reduce auto
    quantize::Quantized quantized;      // with --colours
};

// True when the picture can be mapped from its colours as read: --colours
// after the 32768 reduction alone, whose grid the chosen colours are on.
bool mapsFromColoursAsRead(const ColourBudget& budget, const std::vector<Reduction>& reductions);

// Applies `budget` to a picture loaded as its command loads it (unreduced
// for --reduce auto, and when mapsFromColoursAsRead: then a picture that
// fits after the 32768 reduction becomes that, and one that does not is
// mapped from the colours as read, each to its nearest chosen colour).
// The colours beside `fixed` (a palette's, kept first) leave room in a
// table of 256 slots for the transparent one.
Budgeted applyBudget(WorkingPicture& picture, const ColourBudget& budget,
                     const std::vector<PixelColour>& fixed = {}, bool asRead = false);

}  // namespace quintarel::cli
