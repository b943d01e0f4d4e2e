#pragma once
// The one choice of vector instructions: each hot loop with vector
// variants has a plain version and one file per instruction set beside it
// (NAME_avx2.cpp, NAME_avx512.cpp), and picks among them by vectorLevel().
// The level is the widest the processor has, read once at start;
// QUINTAREL_NO_VECTORS=1 in the environment then makes it Plain, so that the
// plain versions can be run and compared on any machine.

#include <cstdint>

// Variants are built for x86-64 with GCC or Clang on ELF systems: on
// Windows GCC does not align the stack for spilled 256-bit and 512-bit
// registers. ThreadSanitizer does not see the accesses of vector
// intrinsics, so its builds run the plain loops.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && defined(__ELF__) && \
    !defined(__SANITIZE_THREAD__)
#define QUINTAREL_X86_VECTORS 1
// The instruction sets of each variant, as a function attribute. Its callees
// are inlined (flatten), so that they are compiled for them too.
#define QUINTAREL_AVX2 __attribute__((target("avx2,bmi,bmi2,fma,lzcnt,popcnt"), flatten))
#define QUINTAREL_AVX512                                                                   \
    __attribute__((target("avx512f,avx512bw,avx512cd,avx512dq,avx512vl,avx2,bmi,bmi2,fma," \
                          "lzcnt,popcnt"),                                                 \
                   flatten))
#endif

namespace quintarel {

// In order: a level includes those before it.
enum class VectorLevel : std::uint8_t { Plain, Avx2, Avx512 };

// The widest level this processor and this build have.
VectorLevel processorVectorLevel();

// The level given `noVectors` (the environment's QUINTAREL_NO_VECTORS, null
// when unset) on a processor of level `widest`: Plain when it is "1".
VectorLevel levelFromEnvironment(const char* noVectors, VectorLevel widest);

// The level the hot loops use: levelFromEnvironment at the first call, or
// lower while a VectorLevelCap is alive.
VectorLevel vectorLevel();

// For tests and benchmarks: while alive, vectorLevel() is at most `most`.
// Not to be made while other threads run vector loops.
class VectorLevelCap {
  public:
    explicit VectorLevelCap(VectorLevel most);
    ~VectorLevelCap();
    VectorLevelCap(const VectorLevelCap&) = delete;
    VectorLevelCap& operator=(const VectorLevelCap&) = delete;

  private:
    VectorLevel before_;
};

// The variant of the level in use: `avx512` at Avx512, `avx2` at Avx2 (or
// at Avx512 when `avx512` is null), else `plain`.
template <typename Function>
Function pickVariant(Function plain, Function avx2, Function avx512) {
    const VectorLevel level = vectorLevel();
    if (level >= VectorLevel::Avx512 && avx512 != nullptr) return avx512;
    if (level >= VectorLevel::Avx2 && avx2 != nullptr) return avx2;
    return plain;
}

}  // namespace quintarel
