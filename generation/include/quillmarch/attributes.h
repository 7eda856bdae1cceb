// The project's compiler attributes, behind one macro each, for the
// library and for the programs built on it that need the same: forced
// inlining where a loop must stay one loop, forced calls where a rare step
// would hold its registers.
//
//   QUILLMARCH_INLINE void Put(char*& to, std::string_view text);
#ifndef QUILLMARCH_ATTRIBUTES_H_
#define QUILLMARCH_ATTRIBUTES_H_

// Whether this is a build with a sanitizer's checks, where speed matters
// less than the time the build takes.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLMARCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || \
    __has_feature(undefined_behavior_sanitizer)
#define QUILLMARCH_SANITIZED 1
#endif
#endif

// Inlined by force: the engine's steps must stay in one loop with the
// engine's rolls, where GCC's heuristics would keep some out of line. Not in
// a sanitized build: there clang instruments every forced copy of the walk's
// many instantiations, and building the engine alone would take many minutes.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(QUILLMARCH_SANITIZED)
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

#endif  // QUILLMARCH_ATTRIBUTES_H_
