// A random source that passes every roll on from another source and keeps
// a record of it, so that a name can show the dice that built it.
#ifndef QUILLMARCH_RECORDING_SOURCE_H_
#define QUILLMARCH_RECORDING_SOURCE_H_

#include <span>
#include <vector>

#include "quillmarch/roll_source.h"

namespace quillmarch {

// One roll as a generator made it: the die and what it showed.
struct DieRoll {
  int die;
  int roll;

  friend bool operator==(const DieRoll&, const DieRoll&) = default;
};

class RecordingSource final : public RollSource {
 public:
  // Rolls with `inner`, which must outlive this source.
  explicit RecordingSource(RollSource& inner) : inner_(inner) {}
  RecordingSource(const RecordingSource&) = delete;
  RecordingSource& operator=(const RecordingSource&) = delete;

  int RollDie(int n) override {
    const int roll = inner_.RollDie(n);
    rolls_.push_back({n, roll});
    return roll;
  }

  // The rolls since the last Clear, in draw order, re-drawn rolls included.
  std::span<const DieRoll> rolls() const { return rolls_; }

  // Forgets the rolls and keeps the buffer, for the next name.
  void Clear() { rolls_.clear(); }

 private:
  RollSource& inner_;
  std::vector<DieRoll> rolls_;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_RECORDING_SOURCE_H_
