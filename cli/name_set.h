// What a batch without repeats, --unique, has made, each once: the names
// (NameSet), and the numbers of their draws (DrawSet, draw_numbers.h).
// Lean, as such a batch may keep millions of names: the names lie packed
// in 64-byte buckets, each behind its length, so that one lookup reads one
// bucket, one cache line, in the common case, and the names take little
// more room than their bytes. A draw's number takes one bit.
#ifndef QUILLMARCH_CLI_NAME_SET_H_
#define QUILLMARCH_CLI_NAME_SET_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "quillmarch/draw_numbers.h"
#include "quillmarch/race.h"

namespace quillmarch::cli {

class NameSet {
 public:
  // Room from the start for `expected` names of about `typical_size`
  // bytes; more or longer names make it grow.
  explicit NameSet(std::uint64_t expected = 0, std::size_t typical_size = 16);
  NameSet(const NameSet&) = delete;
  NameSet& operator=(const NameSet&) = delete;

  static std::uint64_t Hash(std::string_view name);

  // The bucket where `hash` is looked for, for a caller with many names at
  // hand to load (__builtin_prefetch) while it looks for others. An address
  // rather than a call that prefetches: GCC takes a function that only
  // prefetches for one without effects and drops its calls.
  const void* BucketOf(std::uint64_t hash) const {
    const Shard& shard = ShardOf(hash);
    return &shard.buckets[shard.BucketOf(hash)];
  }

  // Keeps `name`, whose Hash is `hash`, unless it is kept already. True
  // when it was new.
  bool Insert(std::string_view name, std::uint64_t hash);
  bool Insert(std::string_view name) { return Insert(name, Hash(name)); }

  std::uint64_t size() const { return size_; }

 private:
  // A bucket: how many bytes of `bytes` are used, then its names one after
  // another, each as its length in one byte and its bytes.
  struct alignas(64) Bucket {
    std::uint8_t used;
    char bytes[63];
  };
  static_assert(sizeof(Bucket) == 64);
  static constexpr std::size_t kMaxInBucket = sizeof(Bucket::bytes) - 1;

  // Frees what Storage took: mapped pages, or the heap's.
  struct Free {
    std::size_t mapped;  // bytes mapped, 0 for the heap
    void operator()(void* p) const;
  };
  static std::unique_ptr<Bucket, Free> Storage(std::size_t bytes);

  // The set is split by the hash's top bits into shards that grow one at a
  // time, so that growing holds one shard twice, not the whole set.
  static constexpr int kShardBits = 6;
  struct Shard {
    // Its own once it has grown; until then it lies in first_storage_.
    std::unique_ptr<Bucket, Free> storage;
    Bucket* buckets = nullptr;
    std::size_t count = 0;  // buckets, below 2^32
    std::size_t used = 0;   // bytes of names, lengths included

    // The hash's next 32 bits scaled to the number of buckets.
    std::size_t BucketOf(std::uint64_t hash) const {
      return static_cast<std::size_t>(
          (((hash >> (32 - kShardBits)) & 0xFFFFFFFFu) * count) >> 32);
    }
    // At least `buckets` buckets, all empty.
    void Allocate(std::size_t buckets);
    // Places `name` in the first bucket from its own with room for it;
    // false when none within a short run of buckets has.
    bool Place(std::string_view name, std::uint64_t hash);
    void Grow();
  };

  Shard& ShardOf(std::uint64_t hash) {
    return shards_[hash >> (64 - kShardBits)];
  }
  const Shard& ShardOf(std::uint64_t hash) const {
    return shards_[hash >> (64 - kShardBits)];
  }

  std::unique_ptr<Bucket, Free> first_storage_;
  Shard shards_[std::size_t{1} << kShardBits];
  std::uint64_t size_ = 0;
  // Names too long for a bucket, which no race makes: kept plainly.
  std::unordered_set<std::string> long_names_;
};

// The numbers below `count` seen so far, a bit each, all clear at the
// start. The bits are mapped pages that the system zeroes as they are first
// touched, so a set costs the memory of the pages its numbers fall in.
class DrawSet {
 public:
  explicit DrawSet(std::uint64_t count);
  DrawSet(const DrawSet&) = delete;
  DrawSet& operator=(const DrawSet&) = delete;
  ~DrawSet();

  // The bytes a set of `count` numbers maps.
  static std::uint64_t BytesFor(std::uint64_t count) {
    return (count + 63) / 64 * 8;
  }

  // The bits: number k is bit k % 64 of word k / 64.
  std::span<std::uint64_t> words() { return {words_, bytes_ / 8}; }

 private:
  std::uint64_t* words_;
  std::size_t bytes_;
};

// How a unique batch tells a new name from one it has made.
enum class UniqueKeys {
  kDraws,          // by its draw's number: each name has one number
  kDrawsAndNames,  // a new number's name is then looked up among the names
  kNames,          // by the name alone
};

struct UniqueKeying {
  UniqueKeys keys = UniqueKeys::kNames;
  // The numbering of the race's draws, unless keys is kNames.
  std::optional<DrawNumbers> numbers;
  // The mean size of the names the batch keeps (KeptNameSize).
  std::size_t typical_size = 0;
};

// The keys of a batch of `count` different names of `race`, which has
// `names` names (nothing: they cannot be counted). A bit for every draw
// when the bits take at most half the bytes of the names kept, so that they
// add little to a batch that must also keep its names and are the whole
// memory of one that need not; and whenever they take at most
// kSmallDrawSet bytes, which any batch can spare. Past that the pages of
// bits of a batch of few names would cost more than the names.
inline constexpr std::uint64_t kSmallDrawSet = std::uint64_t{4} << 20;
UniqueKeying KeyingFor(const RaceDescription& race,
                       std::optional<std::uint64_t> names, std::uint64_t count);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_NAME_SET_H_
