#pragma once
// JETLINE_WIDE_VECTOR_CLONES before a hot vector loop: the compiler builds it twice, for the
// baseline processor and for one with AVX, and the loader picks the one the processor runs.
// The AVX build only re-encodes the same SSE operations (three-operand forms, no register
// copies); AVX brings no fused multiply-add, so every result stays bit for bit the baseline's.
// Without the loader's support (the browser build, other compilers) it is the baseline alone.
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
#define JETLINE_WIDE_VECTOR_CLONES __attribute__((target_clones("avx", "default")))
#else
#define JETLINE_WIDE_VECTOR_CLONES
#endif
