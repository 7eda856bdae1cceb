// The library's compiler attributes, behind one macro each. Internal.
#ifndef QUILLMARCH_INTERNAL_CONFIG_H_
#define QUILLMARCH_INTERNAL_CONFIG_H_

// Inlined by force: the engine's steps must stay in one loop with the
// engine's rolls, where GCC's heuristics would keep some out of line.
#if defined(__GNUC__) || defined(__clang__)
#define QUILLMARCH_INLINE [[gnu::always_inline]] inline
#define QUILLMARCH_LAMBDA_INLINE __attribute__((always_inline))
#else
#define QUILLMARCH_INLINE inline
#define QUILLMARCH_LAMBDA_INLINE
#endif

// Kept out of line by force: a rarely needed step inlined into the engine's
// loop would hold registers that every step of the loop needs.
#if defined(__GNUC__) || defined(__clang__)
#define QUILLMARCH_NOINLINE [[gnu::noinline]]
#else
#define QUILLMARCH_NOINLINE
#endif

#endif  // QUILLMARCH_INTERNAL_CONFIG_H_
