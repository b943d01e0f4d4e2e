/*
 * Detects the widest vector level the processor supports once. The level in use is then kept in a
 * process-wide atomic that starts from the environment's choice and that VectorLevelCap lowers and
 * restores.
 */
#include "vector_level.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace quintarel {
namespace {

VectorLevel detected() {
#if defined(QUINTAREL_X86_VECTORS)
    __builtin_cpu_init();
    // Avx512 also requires avx2, bmi2 and fma, so this level always includes the one below it.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx2") &&
        __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma"))
        return VectorLevel::Avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
        __builtin_cpu_supports("fma"))
        return VectorLevel::Avx2;
#endif
    return VectorLevel::Plain;
}

std::atomic<VectorLevel>& levelInUse() {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before any thread of ours starts
    static std::atomic<VectorLevel> level{
        levelFromEnvironment(std::getenv("QUINTAREL_NO_VECTORS"), processorVectorLevel())};
    return level;
}

}  // namespace

VectorLevel processorVectorLevel() {
    static const VectorLevel level = detected();
    return level;
}

VectorLevel levelFromEnvironment(const char* noVectors, VectorLevel widest) {
    if (noVectors != nullptr && std::strcmp(noVectors, "1") == 0) return VectorLevel::Plain;
    return widest;
}

VectorLevel vectorLevel() { return levelInUse().load(std::memory_order_relaxed); }

VectorLevelCap::VectorLevelCap(VectorLevel most) : before_(vectorLevel()) {
    // Stores the lower of the cap and the current level, so a cap never raises it. The destructor
    // puts back the level seen here, so nested caps have to end in reverse order.
    levelInUse().store(most < before_ ? most : before_, std::memory_order_relaxed);
}

VectorLevelCap::~VectorLevelCap() { levelInUse().store(before_, std::memory_order_relaxed); }

}  // namespace quintarel
