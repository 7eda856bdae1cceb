// One run of quillmarch-names, from its command line to its exit status.
#ifndef QUILLMARCH_CLI_RUN_H_
#define QUILLMARCH_CLI_RUN_H_

#include <cstdint>
#include <cstdio>

#include "cli/options.h"

namespace quillmarch::cli {

// Runs the tool: names (or help, version, the race list) to `out`, errors
// as one line each to `err`, roll lists for --rolls - from `in`. Returns
// the exit status. A closed output pipe ends the run quietly with
// kExitBrokenPipe; expects SIGPIPE to be ignored so that it can see it.
int RunCommandLine(int argc, const char* const* argv, std::FILE* in,
                   std::FILE* out, std::FILE* err);

// Runs parsed options.
int Run(const Options& options, std::FILE* in, std::FILE* out, std::FILE* err);

// A seed that no two runs share: from std::random_device, never the clock.
std::uint64_t UnpredictableSeed();

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_RUN_H_
