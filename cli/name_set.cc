#include "cli/name_set.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <utility>

#include "cli/kept_size.h"

namespace quillmarch::cli {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The share of the buckets' bytes that the expected names fill at the
// start, and the share at which a shard grows by half: past it, the runs of
// full buckets grow long. Just after growing a shard is 0.53 full.
constexpr double kStartFill = 0.5;
constexpr double kMaxFill = 0.8;

// How far from its own bucket a name is placed before the set grows.
constexpr std::size_t kMaxRun = 32;

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  x ^= x >> 31;
  return x;
}

// Gives the whole pages of a shard's old start in the set's first storage
// back to the system: the shard has moved, and the storage stays until the
// set goes. Only advice, like the huge pages.
void ReleasePages(const void* start, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t first = (from + page - 1) / page * page;
  const std::uintptr_t last = (from + bytes) / page * page;
  if (last > first) {
    madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
  }
}

}  // namespace

void NameSet::Free::operator()(void* p) const {
  if (mapped > 0) {
    munmap(p, mapped);
  } else {
    std::free(p);
  }
}

// `bytes` of zeroed buckets. A lookup in a large set is a random access; on
// small pages nearly every one would miss the processor's address cache as
// well, so large storage is mapped pages of its own, whole huge pages, all of
// them buckets: the heap would also keep a grown shard's old buckets.
std::unique_ptr<NameSet::Bucket, NameSet::Free> NameSet::Storage(
    std::size_t bytes) {
  if (bytes < kHugePage) {
    void* p = nullptr;
    if (posix_memalign(&p, sizeof(Bucket), bytes) != 0) throw std::bad_alloc();
    std::memset(p, 0, bytes);
    return std::unique_ptr<Bucket, Free>(static_cast<Bucket*>(p), Free{0});
  }
  bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* const map = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t aligned =
      (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(map, aligned - start);
  if (aligned - start < kHugePage) {
    munmap(reinterpret_cast<void*>(aligned + bytes),
           kHugePage - (aligned - start));
  }
  void* const p = reinterpret_cast<void*>(aligned);
  // Only advice: without huge pages the set works the same, if slower.
  madvise(p, bytes, MADV_HUGEPAGE);
  return std::unique_ptr<Bucket, Free>(static_cast<Bucket*>(p), Free{bytes});
}

void NameSet::Shard::Allocate(std::size_t least) {
  // BucketOf scales 32 bits of the hash.
  if (least >= (std::size_t{1} << 31)) throw std::bad_alloc();
  storage = Storage(least * sizeof(Bucket));
  buckets = storage.get();
  count = least;
}

NameSet::NameSet(std::uint64_t expected, std::size_t typical_size) {
  const double bytes = static_cast<double>(expected) *
                       static_cast<double>(1 + typical_size) /
                       static_cast<double>(std::size(shards_));
  const std::size_t per_shard =
      std::max<std::size_t>(
          16, static_cast<std::size_t>(
                  bytes /
                  (static_cast<double>(sizeof(Bucket::bytes)) * kStartFill))) +
      1;
  if (per_shard >= (std::size_t{1} << 31)) throw std::bad_alloc();
  // The shards start side by side in one storage, so that a large set lies
  // on huge pages though each shard is smaller than one. A shard that grows
  // leaves its start behind, unused until the set goes.
  first_storage_ = Storage(per_shard * sizeof(Bucket) * std::size(shards_));
  for (std::size_t s = 0; s < std::size(shards_); ++s) {
    shards_[s].buckets = first_storage_.get() + s * per_shard;
    shards_[s].count = per_shard;
  }
}

std::uint64_t NameSet::Hash(std::string_view name) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  const char* p = name.data();
  const std::size_t n = name.size();
  std::uint64_t h = n * 0xFF51AFD7ED558CCDu;
  std::uint64_t word = 0;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&word, p + i, 8);
      h = (h ^ word) * kMultiplier;
      h ^= h >> 29;
    }
    // The last eight bytes, overlapping the word before when the length is
    // no multiple of eight: no byte-wise tail.
    std::memcpy(&word, p + n - 8, 8);
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
  }
  return Mix(h ^ word);
}

bool NameSet::Shard::Place(std::string_view name, std::uint64_t hash) {
  const std::size_t need = 1 + name.size();
  std::size_t b = BucketOf(hash);
  for (std::size_t run = 0; run < kMaxRun; ++run) {
    Bucket& bucket = buckets[b];
    if (sizeof bucket.bytes - bucket.used >= need) {
      char* entry = bucket.bytes + bucket.used;
      entry[0] = static_cast<char>(name.size());
      std::memcpy(entry + 1, name.data(), name.size());
      bucket.used = static_cast<std::uint8_t>(bucket.used + need);
      used += need;
      return true;
    }
    b = b + 1 == count ? 0 : b + 1;
  }
  return false;
}

void NameSet::Shard::Grow() {
  // The old buckets stay until every name has moved.
  const std::unique_ptr<Bucket, Free> old_storage = std::move(storage);
  const Bucket* const old = buckets;
  const std::size_t old_count = count;
  for (std::size_t new_count = old_count + old_count / 2;;
       new_count += new_count / 2) {
    Allocate(new_count);
    used = 0;
    bool placed = true;
    for (std::size_t b = 0; b < old_count && placed; ++b) {
      const Bucket& bucket = old[b];
      for (std::size_t at = 0; at < bucket.used && placed;) {
        const auto size = static_cast<unsigned char>(bucket.bytes[at]);
        const std::string_view name(bucket.bytes + at + 1, size);
        placed = Place(name, Hash(name));
        at += 1 + size;
      }
    }
    // Should a run of full buckets still be too long, the shard grows
    // further.
    if (placed) {
      if (!old_storage) ReleasePages(old, old_count * sizeof(Bucket));
      return;
    }
  }
}

bool NameSet::Insert(std::string_view name, std::uint64_t hash) {
  if (name.size() > kMaxInBucket) {
    const bool added = long_names_.emplace(name).second;
    size_ += added ? 1 : 0;
    return added;
  }
  // A name lies in the first bucket from its own that had room for it when
  // it came, and buckets only fill up: a bucket with room for it now ends
  // the search.
  Shard& shard = ShardOf(hash);
  const std::size_t need = 1 + name.size();
  std::size_t b = shard.BucketOf(hash);
  for (std::size_t run = 0; run < kMaxRun; ++run) {
    const Bucket& bucket = shard.buckets[b];
    for (std::size_t at = 0; at < bucket.used;) {
      const auto size = static_cast<unsigned char>(bucket.bytes[at]);
      if (size == name.size() &&
          std::memcmp(bucket.bytes + at + 1, name.data(), size) == 0) {
        return false;
      }
      at += 1 + size;
    }
    if (sizeof bucket.bytes - bucket.used >= need) break;
    b = b + 1 == shard.count ? 0 : b + 1;
  }
  if (static_cast<double>(shard.used + need) >
      static_cast<double>(shard.count * sizeof(Bucket::bytes)) * kMaxFill) {
    shard.Grow();
  }
  while (!shard.Place(name, hash)) shard.Grow();
  ++size_;
  return true;
}

DrawSet::DrawSet(std::uint64_t count) {
  const std::uint64_t bytes = BytesFor(count);
  if (bytes > std::numeric_limits<std::size_t>::max() - kHugePage) {
    throw std::bad_alloc();
  }
  bytes_ = std::max<std::size_t>(static_cast<std::size_t>(bytes), 8);
  void* const map = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  // Only advice, as for the names: a set of a few huge pages' bits is
  // looked up all over, on small pages each lookup would also miss the
  // processor's address cache.
  if (bytes_ >= 2 * kHugePage) madvise(map, bytes_, MADV_HUGEPAGE);
  words_ = static_cast<std::uint64_t*>(map);
}

DrawSet::~DrawSet() { munmap(words_, bytes_); }

UniqueKeying KeyingFor(const RaceDescription& race,
                       std::optional<std::uint64_t> names,
                       std::uint64_t count) {
  UniqueKeying keying;
  keying.typical_size = KeptNameSize(race, count);
  keying.numbers = DrawNumbers::Of(race);
  if (!keying.numbers) return keying;
  const double bytes =
      static_cast<double>(DrawSet::BytesFor(keying.numbers->count()));
  if (bytes > static_cast<double>(kSmallDrawSet) &&
      bytes > static_cast<double>(count) *
                  static_cast<double>(keying.typical_size) / 2) {
    keying.numbers.reset();
    return keying;
  }
  // As many numbers as names can be drawn: each name has one number, and a
  // new number is a new name.
  keying.keys = names && ReachableDrawCount(race) == *names
                    ? UniqueKeys::kDraws
                    : UniqueKeys::kDrawsAndNames;
  return keying;
}

}  // namespace quillmarch::cli
