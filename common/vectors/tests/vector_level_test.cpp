/*
 * Tests how the vector level is chosen from the environment and the processor, how a
 * VectorLevelCap lowers it for its lifetime, and how pickVariant falls back.
 */
#include "vector_level.h"

#include <gtest/gtest.h>

namespace quintarel {
namespace {

TEST(VectorLevel, OnlyOneForcesThePlainLoops) {
    struct Case {
        const char* value;
        VectorLevel widest;
        VectorLevel expected;
    };
    const Case cases[] = {
        {nullptr, VectorLevel::Avx512, VectorLevel::Avx512},
        {"1", VectorLevel::Avx512, VectorLevel::Plain},
        {"1", VectorLevel::Avx2, VectorLevel::Plain},
        {"0", VectorLevel::Avx2, VectorLevel::Avx2},
        {"", VectorLevel::Avx512, VectorLevel::Avx512},
        {"yes", VectorLevel::Avx2, VectorLevel::Avx2},
        {nullptr, VectorLevel::Plain, VectorLevel::Plain},
    };
    // Only the exact string "1" forces Plain; unset, empty, "0" or "yes" leave the processor's
    // level.
    for (const Case& c : cases)
        EXPECT_EQ(levelFromEnvironment(c.value, c.widest), c.expected)
            << (c.value != nullptr ? c.value : "(unset)");
}

// Each variant returns a different number, so the test can tell which one pickVariant chose.
int plain() { return 0; }
int avx2() { return 2; }
int avx512() { return 5; }

TEST(VectorLevel, ACapLowersTheVariantPickedUntilItEnds) {
    const VectorLevel start = vectorLevel();
    EXPECT_LE(start, processorVectorLevel());
    {
        const VectorLevelCap cap(VectorLevel::Plain);
        EXPECT_EQ(vectorLevel(), VectorLevel::Plain);
        EXPECT_EQ(pickVariant(&plain, &avx2, &avx512)(), 0);
        {
            // A cap never raises the level.
            const VectorLevelCap higher(VectorLevel::Avx512);
            // The inner cap stores the lower of its bound and the level before it, so the level
            // stays Plain.
            EXPECT_EQ(vectorLevel(), VectorLevel::Plain);
        }
        EXPECT_EQ(vectorLevel(), VectorLevel::Plain);
    }
    EXPECT_EQ(vectorLevel(), start);
    const int expected = start == VectorLevel::Avx512 ? 5 : start == VectorLevel::Avx2 ? 2 : 0;
    EXPECT_EQ(pickVariant(&plain, &avx2, &avx512)(), expected);
    // A level without its own variant takes the next one down.
    using Function = int (*)();
    // With no Avx512 variant, an Avx512 or Avx2 level both pick avx2 and give 2; only Plain gives
    // 0.
    EXPECT_EQ(pickVariant<Function>(&plain, &avx2, nullptr)(), start == VectorLevel::Plain ? 0 : 2);
}

}  // namespace
}  // namespace quintarel
