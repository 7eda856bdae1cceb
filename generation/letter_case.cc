// The case mapping: a character's title or lower case from the generated
// runs and lists of letter_case_table.h, found by binary search.
#include "quillmarch/letter_case.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "letter_case_table.h"

namespace quillmarch {
namespace internal {
namespace {

// Gives a text's first character its title case, in place or in a copy, lower-cases whole texts,
// and compares texts by their lower case. Each character is decoded from UTF-8, mapped through the
// tables and encoded again, while bytes that form no well-formed character stay as they are. The
// compile-time checks hold the tables to what that path needs: strictly ascending entries for the
// binary searches, and an exact bound on how far a title case can lengthen a text.
template <std::size_t kRuns>
constexpr bool InOrder(const CaseRun (&runs)[kRuns]) {
  for (std::size_t i = 0; i < kRuns; ++i) {
    if (runs[i].first > runs[i].last || runs[i].stride < 1) return false;
    // Runs may not share even an end point, so at most one run can hold a character and the lookup
    // need test only one.
    if (i > 0 && runs[i - 1].last >= runs[i].first) return false;
  }
  return true;
}
template <std::size_t kSpecials>
constexpr bool InOrder(const CaseSpecial (&specials)[kSpecials]) {
  for (std::size_t i = 1; i < kSpecials; ++i) {
    if (specials[i - 1].from >= specials[i].from) return false;
  }
  return true;
}
static_assert(InOrder(kTitleRuns) && InOrder(kLowerRuns));
static_assert(InOrder(kTitleSpecials) && InOrder(kLowerSpecials));

constexpr std::size_t Utf8Size(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

constexpr std::size_t Utf8Size(const CaseSpecial& special) {
  std::size_t size = 0;
  // A zero in `to` is an unused slot, not a character, and adds no bytes.
  for (const char32_t c : special.to) size += c != 0 ? Utf8Size(c) : 0;
  return size;
}

// The most bytes a title case adds, run by run and special by special.
constexpr std::size_t MostGrowth() {
  std::size_t most = 0;
  for (const CaseRun& run : kTitleRuns) {
    for (char32_t c = run.first; c <= run.last;
         c += static_cast<char32_t>(run.stride)) {
      const std::size_t from = Utf8Size(c);
      const std::size_t to =
          Utf8Size(static_cast<char32_t>(static_cast<int>(c) + run.delta));
      // The sizes are unsigned, so a mapping that shrinks must be skipped before subtracting.
      if (to > from) most = std::max(most, to - from);
    }
  }
  for (const CaseSpecial& special : kTitleSpecials) {
    const std::size_t from = Utf8Size(special.from);
    const std::size_t to = Utf8Size(special);
    if (to > from) most = std::max(most, to - from);
  }
  return most;
}
// Equality makes the build fail when the tables change and the constant is either too small or
// needlessly large.
static_assert(MostGrowth() == kMaxCapitalGrowth);

// The character at the start of `text` and its bytes, or 0 bytes for a
// byte that starts no well-formed UTF-8 character.
struct Decoded {
  char32_t c = 0;
  std::size_t size = 0;
};

Decoded Decode(std::string_view text) {
  if (text.empty()) return {};
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t size = 0;
  char32_t c = 0;
  char32_t least = 0;
  // C0 and C1 could only start overlong forms, and leads above F4 only values past 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, c = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, c = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, c = lead & 0x07u, least = 0x10000;
  } else {
    return {};
  }
  if (text.size() < size) return {};
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(i) & 0xC0u) != 0x80) return {};
    // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 =
    // 0xE9.
    c = (c << 6) | (byte(i) & 0x3Fu);
  }
  // Rejects what the lead byte alone cannot rule out: E0 80 80 decodes to 0, below the least value
  // for three bytes, and F4 90 80 80 to 0x110000.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {c, size};
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Appends the mapping of `c` by `runs` and `specials` to `out`.
void AppendMapped(char32_t c, std::span<const CaseRun> runs,
                  std::span<const CaseSpecial> specials, std::string& out) {
  // Specials are searched first and end the lookup, so they override any run that also holds the
  // character.
  const auto special = std::lower_bound(
      specials.begin(), specials.end(), c,
      [](const CaseSpecial& s, char32_t x) { return s.from < x; });
  if (special != specials.end() && special->from == c) {
    for (const char32_t to : special->to) {
      if (to != 0) Encode(to, out);
    }
    return;
  }
  // Finds the first run starting after `c`; the run before it is the only one that can hold `c`.
  const auto run = std::upper_bound(
      runs.begin(), runs.end(), c,
      [](char32_t x, const CaseRun& r) { return x < r.first; });
  if (run != runs.begin()) {
    const CaseRun& found = *std::prev(run);
    // With stride 2 from 0x100, 0x102 is mapped, but 0x101 falls through and is written unchanged.
    if (c <= found.last &&
        (c - found.first) % static_cast<char32_t>(found.stride) == 0) {
      Encode(static_cast<char32_t>(static_cast<int>(c) + found.delta), out);
      return;
    }
  }
  Encode(c, out);
}

}  // namespace

// The `tail` bytes after the text move with it, so the buffer needs room for kMaxCapitalGrowth
// bytes beyond size + tail. Returns the change in size, negative when the capital is shorter, and
// 0 with nothing touched for empty or malformed starts.
std::ptrdiff_t CapitalizeInPlace(char* text, std::size_t size,
                                 std::size_t tail) {
  const Decoded first = Decode({text, size});
  if (first.size == 0) return 0;
  std::string capital;
  AppendMapped(first.c, kTitleRuns, kTitleSpecials, capital);
  // The rest moves before the capital is written, since a longer capital would overwrite it; the
  // ranges can overlap, hence memmove.
  std::memmove(text + capital.size(), text + first.size,
               size - first.size + tail);
  std::memcpy(text, capital.data(), capital.size());
  return static_cast<std::ptrdiff_t>(capital.size()) -
         static_cast<std::ptrdiff_t>(first.size);
}

}  // namespace internal

std::string CapitalizedFirst(std::string_view text) {
  const internal::Decoded first = internal::Decode(text);
  if (first.size == 0) return std::string(text);
  std::string out;
  internal::AppendMapped(first.c, internal::kTitleRuns,
                         internal::kTitleSpecials, out);
  out += text.substr(first.size);
  return out;
}

std::string LowerCased(std::string_view text) {
  std::string out;
  // Only a first estimate: a lower case may take more bytes than its original, and the string then
  // grows.
  out.reserve(text.size());
  while (!text.empty()) {
    const internal::Decoded next = internal::Decode(text);
    if (next.size == 0) {
      out += text.front();  // not UTF-8: kept as it is
      // Dropping a single byte lets decoding resume at the next one, so a well-formed character
      // after a stray byte is still mapped.
      text.remove_prefix(1);
      continue;
    }
    internal::AppendMapped(next.c, internal::kLowerRuns,
                           internal::kLowerSpecials, out);
    text.remove_prefix(next.size);
  }
  return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Malformed bytes survive lower-casing, so they must match exactly.
  return LowerCased(a) == LowerCased(b);
}

}  // namespace quillmarch
