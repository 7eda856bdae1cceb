// The start-up's helper threads: off the starting thread's processor, and
// a computed result that waits for its thread.
#include "helper_thread.h"

#include <pthread.h>
#include <sched.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

using quillmarch::ComputeBesideThisThread;
using quillmarch::StartBesideThisThread;

namespace {

// The processors the calling thread may run on.
std::vector<int> AllowedProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> allowed;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return allowed;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) allowed.push_back(cpu);
  }
  return allowed;
}

// Lets the calling thread run on `cpus` only, until it goes.
class PinnedTo {
 public:
  explicit PinnedTo(const std::vector<int>& cpus) {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    pinned_ = sched_setaffinity(0, sizeof set, &set) == 0;
  }
  ~PinnedTo() { sched_setaffinity(0, sizeof before_, &before_); }
  bool pinned() const { return pinned_; }

 private:
  cpu_set_t before_;
  bool pinned_ = false;
};

}  // namespace

class HelperThreadTest : public QObject {
  Q_OBJECT

 private slots:
  // With a second processor to go to, the thread never runs where its
  // starter ran as it started it, even when the starter at once waits for
  // it, which leaves that processor free.
  void RunsOffTheStartingProcessor() {
    const std::vector<int> allowed = AllowedProcessors();
    if (allowed.size() < 2) QSKIP("needs two processors");
    const PinnedTo pin({allowed[0], allowed[1]});
    QVERIFY(pin.pinned());
    int checked = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
      std::atomic<int> ran_on{-1};
      const int before = sched_getcpu();
      std::jthread thread =
          StartBesideThisThread([&ran_on] { ran_on = sched_getcpu(); });
      const int after = sched_getcpu();
      thread.join();
      if (before != after) continue;  // moved meanwhile; which one counts?
      QVERIFY(ran_on.load() >= 0);
      QCOMPARE_NE(ran_on.load(), before);
      ++checked;
    }
    QVERIFY(checked > 0);
  }

  // With one processor, the work still runs, there.
  void RunsWithOneProcessor() {
    const std::vector<int> allowed = AllowedProcessors();
    QVERIFY(!allowed.empty());
    const PinnedTo pin({allowed[0]});
    QVERIFY(pin.pinned());
    std::atomic<int> ran_on{-1};
    StartBesideThisThread([&ran_on] { ran_on = sched_getcpu(); }).join();
    QCOMPARE(ran_on.load(), allowed[0]);
  }

  // The result, or the exception, comes through the future; a future
  // dropped unread waits for its work rather than leave it running.
  void ComputedResultOwnsItsThread() {
    QCOMPARE(ComputeBesideThisThread([] { return 42; }).get(), 42);
    auto failed = ComputeBesideThisThread(
        []() -> int { throw std::runtime_error("no logo"); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, failed.get());

    std::atomic<bool> done{false};
    {
      auto dropped = ComputeBesideThisThread([&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done = true;
        return 0;
      });
    }
    QVERIFY(done.load());
  }
};

QTEST_GUILESS_MAIN(HelperThreadTest)
#include "helper_thread_test.moc"
