#include "listing_target.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "allowed_cores.h"

namespace quintarel {
namespace {

class NoLines final : public LineSink {
  public:
    void clear() override {}
    void replaceAll(std::string_view) override {}
    void addLine(std::string_view) override {}
};

// A large listing takes as many threads as the work can use and the
// process may run at once; a smaller one, one.
TEST(ListingTarget, ThreadsFollowTheSizeAndTheAllowedCores) {
    NoLines lines;
    const std::size_t large = ListingTarget::DefaultTwoThreadsFrom;
    const unsigned allowed = allowedCores();
    const struct {
        std::size_t pixels;
        unsigned most;
        unsigned threads;
    } cases[] = {
        {large, 4, std::min(4u, allowed)},
        {large, 2, std::min(2u, allowed)},
        {large - 1, 4, 1},
        {large, 1, 1},
    };
    for (const auto& c : cases) {
        const ListingTarget target{lines, [](std::string_view) {}, "\n"};
        EXPECT_EQ(target.threadsFor(c.pixels, c.most), c.threads) << c.pixels << " " << c.most;
    }
}

}  // namespace
}  // namespace quintarel
