/*
 * Rebuilds a started thread's affinity mask from the caller's own, leaving it untouched if either
 * query fails.
 */
#include "helper_thread.h"

#include <pthread.h>
#include <sched.h>

namespace quillmarch {

void KeepOffThisProcessor(std::jthread& thread) {
  cpu_set_t elsewhere;
  CPU_ZERO(&elsewhere);
  if (sched_getaffinity(0, sizeof elsewhere, &elsewhere) != 0) return;
  const int here = sched_getcpu();
  if (here < 0 || here >= CPU_SETSIZE) return;
  // Allowed 0-3 and running on 2 leaves 0, 1 and 3; allowed only 2 leaves none.
  CPU_CLR(here, &elsewhere);
  // Refused, the thread runs where it is.
  if (CPU_COUNT(&elsewhere) > 0) {
    pthread_setaffinity_np(thread.native_handle(), sizeof elsewhere,
                           &elsewhere);
  }
}

}  // namespace quillmarch
