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

unsigned manyFree() { return 64; }
unsigned oneFree() { return 1; }

// However many cores a target says are free, a listing takes no more
// threads than the work can use and the process may run at once.
TEST(ListingTarget, ThreadsNeverExceedTheAllowedCores) {
    NoLines lines;
    const std::size_t large = ListingTarget::DefaultTwoThreadsFrom;
    const unsigned allowed = allowedCores();
    const struct {
        unsigned (*coresFree)();
        std::size_t pixels;
        unsigned most;
        unsigned threads;
    } cases[] = {
        {nullptr, large, 4, std::min(4u, allowed)},
        {&manyFree, large, 4, std::min(4u, allowed)},
        {&manyFree, large, 2, std::min(2u, allowed)},
        {&oneFree, large, 4, 1},
        {nullptr, large - 1, 4, 1},
        {&manyFree, large, 1, 1},
    };
    for (const auto& c : cases) {
        const ListingTarget target{lines, [](std::string_view) {}, "\n",
                                   ListingTarget::DefaultTwoThreadsFrom, c.coresFree};
        EXPECT_EQ(target.threadsFor(c.pixels, c.most), c.threads) << c.pixels << " " << c.most;
    }
}

}  // namespace
}  // namespace quintarel
