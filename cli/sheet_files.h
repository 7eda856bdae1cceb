// --output: tables written as files into a folder, never over a file that
// is there unless the user asks with --force.
#ifndef QUILLMARCH_CLI_SHEET_FILES_H_
#define QUILLMARCH_CLI_SHEET_FILES_H_

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/sheet_writers.h"

namespace quillmarch::cli {

// A write that failed after it began (a full disk): exit status 1.
class SheetFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `files` into the folder `folder`, made (with its parents) when
// missing, and returns their paths. Before it writes anything it throws
// UsageError when the folder cannot be made or written in, when it is no
// folder, when two files share a name, or when a file is there already and
// `replace` is false (it is never replaced then, even when it turns up
// while the files are written). A replaced file is replaced whole, by a
// rename. When a write fails, the files this call made are removed and it
// throws SheetFileError.
std::vector<std::string> WriteSheetFiles(const std::string& folder,
                                         std::span<const SheetFile> files,
                                         bool replace);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_SHEET_FILES_H_
