#pragma once
// A hot pixel loop built once for each width of vector instruction an
// x86-64 processor may have (512, 256 and 128 bits), the widest it has
// picked when the program starts: one build for every machine. Elsewhere,
// with compilers that do not make the clones, and under ThreadSanitizer
// (whose runtime is not ready when the choice is made), the loop is built once.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__) && \
    !defined(__SANITIZE_THREAD__)
#define QUINTAREL_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define QUINTAREL_VECTOR_CLONES
#endif
