// Tests on sixteen bytes of text at once, in one vector of the compiler's
// (SSE2 on x86-64, NEON on ARM, plain words elsewhere), with SSE2's byte
// mask, where there is SSE2, to tell where a test held: the names tool's
// rows and csv fields are scanned this way, as a loop a byte at a time
// took most of a batch's time.
#ifndef QUILLMARCH_CLI_BYTE_WORDS_H_
#define QUILLMARCH_CLI_BYTE_WORDS_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmarch::cli::byte_words {

inline constexpr std::size_t kWidth = 16;

// Sixteen bytes, the first at the lowest address; a comparison gives 0xff
// in each byte where it holds and 0 elsewhere.
typedef unsigned char Bytes __attribute__((vector_size(kWidth)));

inline Bytes Load(const char* p) {
  Bytes bytes;
  std::memcpy(&bytes, p, kWidth);
  return bytes;
}
inline void Store(char* p, Bytes bytes) { std::memcpy(p, &bytes, kWidth); }

// Every byte `c`.
inline Bytes All(char c) { return Bytes{} + static_cast<unsigned char>(c); }

// A vector holding every byte of `text`, fewer than sixteen of them (some
// perhaps twice), and otherwise bytes `fill`: for asking whether any byte
// is such.
inline Bytes LoadSome(const char* text, std::size_t size, char fill) {
  if (size >= 8) {
    // Two overlapping halves.
    Bytes bytes;
    std::memcpy(&bytes, text, 8);
    std::memcpy(reinterpret_cast<char*>(&bytes) + 8, text + size - 8, 8);
    return bytes;
  }
  Bytes bytes = All(fill);
  char* const into = reinterpret_cast<char*>(&bytes);
  if (size >= 4) {
    std::memcpy(into, text, 4);
    std::memcpy(into + 4, text + size - 4, 4);
  } else {
    for (std::size_t i = 0; i < size; ++i) into[i] = text[i];
  }
  return bytes;
}

// A comparison's result as a bit a byte: bit i for byte i.
inline unsigned MaskOf(Bytes found) {
#if defined(__SSE2__)
  return static_cast<unsigned>(
      _mm_movemask_epi8(std::bit_cast<__m128i>(found)));
#else
  unsigned mask = 0;
  for (std::size_t i = 0; i < kWidth; ++i) mask |= (found[i] & 1u) << i;
  return mask;
#endif
}

// Whether any byte of a comparison's result holds.
inline bool Any(Bytes found) { return MaskOf(found) != 0; }

// Where the first byte that holds is, 0 to 15, in a result where one does.
inline std::size_t FirstOf(Bytes found) {
  return static_cast<std::size_t>(std::countr_zero(MaskOf(found)));
}

}  // namespace quillmarch::cli::byte_words

#endif  // QUILLMARCH_CLI_BYTE_WORDS_H_
