// Threads that do a share of the program's start beside the main thread:
// reading the font configuration, drawing the splash's logo.
#ifndef QUILLMARCH_APP_HELPER_THREAD_H_
#define QUILLMARCH_APP_HELPER_THREAD_H_

#include <exception>
#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace quillmarch {

// Moves `thread`, just started by the calling thread, off the processor
// that the calling thread runs on, wherever the process may run on
// another; for its short life it stays off it. Linux can queue a new
// thread behind its parent on the parent's processor, where it waits until
// the parent blocks or the load balancer moves it, some 1-3 ms on a busy
// start, or shares that processor with the parent: either way the two take
// turns, when the point of the thread is that they run at once. With one
// processor to run on, the thread stays where it is.
void KeepOffThisProcessor(std::jthread& thread);

// Starts `work` on a thread of its own, kept off the calling thread's
// processor (KeepOffThisProcessor).
template <typename Work>
std::jthread StartBesideThisThread(Work&& work) {
  std::jthread thread(std::forward<Work>(work));
  KeepOffThisProcessor(thread);
  return thread;
}

// The result of `work`, made on a thread from StartBesideThisThread. The
// future owns the thread: a future dropped unread waits for the work.
template <typename Work>
auto ComputeBesideThisThread(Work work)
    -> std::future<std::invoke_result_t<Work&>> {
  using Result = std::invoke_result_t<Work&>;
  std::promise<Result> promise;
  std::future<Result> result = promise.get_future();
  std::jthread thread = StartBesideThisThread(
      [promise = std::move(promise), work = std::move(work)]() mutable {
        try {
          promise.set_value(work());
        } catch (...) {
          promise.set_exception(std::current_exception());
        }
      });
  return std::async(
      std::launch::deferred,
      [thread = std::move(thread), result = std::move(result)]() mutable {
        return result.get();
      });
}

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_HELPER_THREAD_H_
