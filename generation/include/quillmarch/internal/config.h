// What the library's internals share: its compiler attributes
// (attributes.h) and a bit cast. Internal.
#ifndef QUILLMARCH_INTERNAL_CONFIG_H_
#define QUILLMARCH_INTERNAL_CONFIG_H_

#include "quillmarch/attributes.h"

// std::bit_cast where the standard library has it; the compiler's own
// built-in (GCC and clang both have it) where it does not, as in the libc++
// of the WebAssembly build.
#include <version>
#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace quillmarch::internal {

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "a bit cast keeps the size");
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace quillmarch::internal

#endif  // QUILLMARCH_INTERNAL_CONFIG_H_
