// One run of quillmarch-names, from its command line to its exit status.
#ifndef QUILLMARCH_CLI_RUN_H_
#define QUILLMARCH_CLI_RUN_H_

#include <cstdint>
#include <cstdio>

#include "cli/options.h"
#include "cli/race_catalog.h"

namespace quillmarch::cli {

// Runs the tool: loads the race files (the user's race folder and
// --races), then writes names (or help, version, the race list) to `out`,
// errors as one line each to `err`, roll lists for --rolls - from `in`. Returns
// the exit status. A closed output pipe ends the run quietly with
// kExitBrokenPipe; expects SIGPIPE to be ignored so that it can see it.
int RunCommandLine(int argc, const char* const* argv, std::FILE* in,
                   std::FILE* out, std::FILE* err);

// Runs options whose race ResolveRace has found in `catalog`.
int Run(const Options& options, const RaceCatalog& catalog, std::FILE* in,
        std::FILE* out, std::FILE* err);

// A seed that no two runs share: from std::random_device, never the clock.
std::uint64_t UnpredictableSeed();

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_RUN_H_
