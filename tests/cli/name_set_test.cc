#include "cli/name_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>

namespace quillmarch::cli {
namespace {

// Against a plain set, over names that share prefixes, differ in one byte,
// hold NUL bytes or are too long for a bucket, and a set sized far too
// small, so that its shards grow again and again.
TEST(NameSetTest, KeepsEachNameOnceThroughGrowth) {
  for (const std::uint64_t expected :
       {std::uint64_t{0}, std::uint64_t{200000}}) {
    SCOPED_TRACE(expected);
    NameSet set(expected, 4);
    std::unordered_set<std::string> plain;
    std::uint64_t state = 7;
    for (int i = 0; i < 300000; ++i) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      const auto n = static_cast<std::size_t>(state >> 60);
      std::string name = "Kal" + std::to_string((state >> 20) % 120000);
      if (n == 0) name += std::string(1, '\0');
      if (n == 1) name = std::string(63 + (state >> 40) % 40, 'x') + name;
      if (n == 2) name.clear();
      ASSERT_EQ(set.Insert(name), plain.insert(name).second) << name;
    }
    EXPECT_EQ(set.size(), plain.size());
    for (const std::string& name : plain) EXPECT_FALSE(set.Insert(name));
    EXPECT_EQ(set.size(), plain.size());
  }
}

TEST(NameSetTest, TheHashSeesEveryByte) {
  const std::string a = "Agyrtatar Ruwyr";
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::string b = a;
    b[i] = static_cast<char>(b[i] ^ 1);
    EXPECT_NE(NameSet::Hash(a), NameSet::Hash(b)) << i;
  }
  EXPECT_NE(NameSet::Hash(std::string(1, '\0')), NameSet::Hash(""));
}

}  // namespace
}  // namespace quillmarch::cli
