// Whether a text needs an escape at all. Most names and translations in a
// table of names need none, and telling so 16 bytes at a time lets a row's
// writer copy them whole instead of looking at every byte: on a long
// translation the look at each byte took longer than the rest of the row.
// The sheet writers use it, and a writer of its own may.
//
//   if (HoldsNone<JsonEscapes>(text)) put(text);
//   else PutJsonEscaped(text, put);
#ifndef QUILLMARCH_PLAIN_TEXT_H_
#define QUILLMARCH_PLAIN_TEXT_H_

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmarch {

// The bytes a format escapes, as a type for the tests below:
//
//   struct JsonEscapes {
//     static constexpr std::string_view kBytes = "\"\\";
//     static constexpr bool kControls = true;  // and bytes below 0x20
//     static constexpr char kDoubled = 0;      // or a byte escaped in twos
//   };

#if defined(__SSE2__)
// Which of the 16 bytes at `at` are escaped by `Set`, as the bits of a
// mask; a doubled byte's test reads the byte after the 16.
template <typename Set, std::size_t... kIndex>
int FoundInBlock(const char* at, std::index_sequence<kIndex...>) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i found = _mm_setzero_si128();
  ((found = _mm_or_si128(
        found, _mm_cmpeq_epi8(block, _mm_set1_epi8(Set::kBytes[kIndex])))),
   ...);
  if constexpr (Set::kControls) {
    // Unsigned: a byte is at most 0x1F when the larger of it and 0x1F is
    // 0x1F.
    const __m128i last = _mm_set1_epi8(0x1F);
    found =
        _mm_or_si128(found, _mm_cmpeq_epi8(_mm_max_epu8(block, last), last));
  }
  if constexpr (Set::kDoubled != 0) {
    const __m128i next =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const __m128i doubled = _mm_set1_epi8(Set::kDoubled);
    found = _mm_or_si128(found, _mm_and_si128(_mm_cmpeq_epi8(block, doubled),
                                              _mm_cmpeq_epi8(next, doubled)));
  }
  return _mm_movemask_epi8(found);
}

template <typename Set>
int FoundInBlock(const char* at) {
  return FoundInBlock<Set>(at, std::make_index_sequence<Set::kBytes.size()>());
}
#endif

// Whether a byte is one of `Set`'s bytes or, with its kControls, below
// 0x20.
template <typename Set>
inline constexpr std::array<bool, 256> kEscapedBytes = [] {
  std::array<bool, 256> escaped{};
  for (const char c : Set::kBytes)
    escaped[static_cast<unsigned char>(c)] = true;
  for (std::size_t c = 0; Set::kControls && c < 0x20; ++c) escaped[c] = true;
  return escaped;
}();

// Whether `text` holds none of the bytes `Set` escapes, nor two of its
// kDoubled side by side.
template <typename Set>
bool HoldsNone(std::string_view text) {
  const char* at = text.data();
  std::size_t left = text.size();
#if defined(__SSE2__)
  for (const std::size_t reach = Set::kDoubled != 0 ? 17 : 16; left >= reach;
       at += 16, left -= 16) {
    if (FoundInBlock<Set>(at) != 0) return false;
  }
#endif
  bool found = false;
  for (std::size_t i = 0; i < left; ++i) {
    found |= kEscapedBytes<Set>[static_cast<unsigned char>(at[i])];
    if constexpr (Set::kDoubled != 0) {
      found |=
          at[i] == Set::kDoubled && i + 1 < left && at[i + 1] == Set::kDoubled;
    }
  }
  return !found;
}

// How many bytes past a text HoldsNoneOfPadded may read.
inline constexpr std::size_t kPlainPadding = 32;

// The same for the `size` bytes at `at`, which may be read kPlainPadding
// bytes past their end (a text just copied into a buffer with room after
// it): a block at a time to the end, the bytes past it masked off. It may
// say no for a kDoubled at the end followed by another past it, which
// costs only a look at each byte.
template <typename Set>
bool HoldsNoneOfPadded(const char* at, std::size_t size) {
#if defined(__SSE2__)
  for (; size >= 16; at += 16, size -= 16) {
    if (FoundInBlock<Set>(at) != 0) return false;
  }
  const unsigned past = (1u << size) - 1u;
  return (static_cast<unsigned>(FoundInBlock<Set>(at)) & past) == 0;
#else
  return HoldsNone<Set>(std::string_view(at, size));
#endif
}

// `text` handed to `put` a run at a time, each byte that `Set` escapes (a
// kDoubled one where another stands beside it) handed to `escape(byte,
// put)`, which puts its escape and returns true when that stands for the
// byte, false when the byte follows it as it is. A text that needs no
// escape goes out whole.
template <typename Set, typename Put, typename Escape>
void PutEscaped(std::string_view text, Put put, Escape escape) {
  if (HoldsNone<Set>(text)) return put(text);
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A look-up: a switch over the bytes jumps by a table on every blank
    // and comma.
    const char c = text[i];
    bool escaped = kEscapedBytes<Set>[static_cast<unsigned char>(c)];
    if constexpr (Set::kDoubled != 0) {
      escaped = escaped || (c == Set::kDoubled &&
                            ((i > 0 && text[i - 1] == c) ||
                             (i + 1 < text.size() && text[i + 1] == c)));
    }
    if (!escaped) continue;
    put(text.substr(run, i - run));
    run = escape(c, put) ? i + 1 : i;
  }
  put(text.substr(run));
}

// The bytes EscapeJsonByte escapes: the quotation mark, the backslash and
// the control characters.
struct JsonEscapes {
  static constexpr std::string_view kBytes = "\"\\";
  static constexpr bool kControls = true;
  static constexpr char kDoubled = 0;
};

// A byte as the contents of a JSON string hold it: the quotation mark, the
// backslash and the control characters escaped as JSON Lines writers
// commonly do ("\n", "\u001f"), everything else, UTF-8 included, as it
// is. Writes it at `to` and returns how many bytes it took; with `to`
// nullptr only counts them.
constexpr std::size_t EscapeJsonByte(char c, char* to) {
  const auto byte = static_cast<unsigned char>(c);
  char short_form = 0;
  switch (byte) {
    case '"':
      short_form = '"';
      break;
    case '\\':
      short_form = '\\';
      break;
    case '\b':
      short_form = 'b';
      break;
    case '\t':
      short_form = 't';
      break;
    case '\n':
      short_form = 'n';
      break;
    case '\f':
      short_form = 'f';
      break;
    case '\r':
      short_form = 'r';
      break;
    default:
      break;
  }
  if (short_form != 0) {
    if (to != nullptr) {
      to[0] = '\\';
      to[1] = short_form;
    }
    return 2;
  }
  if (byte >= 0x20) {
    if (to != nullptr) to[0] = c;
    return 1;
  }
  if (to != nullptr) {
    constexpr char kHex[] = "0123456789abcdef";
    for (const char d : {'\\', 'u', '0', '0'}) *to++ = d;
    to[0] = kHex[byte >> 4];
    to[1] = kHex[byte & 0xF];
  }
  return 6;
}

}  // namespace quillmarch

#endif  // QUILLMARCH_PLAIN_TEXT_H_
