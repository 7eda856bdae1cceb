// Reads back what a test run wrote to a temporary file.
#ifndef QUILLMARCH_TESTS_CLI_READ_ALL_H_
#define QUILLMARCH_TESTS_CLI_READ_ALL_H_

#include <cstddef>
#include <cstdio>
#include <string>

namespace quillmarch::cli {

// Everything in `file`, from its start.
inline std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
    text.append(block, n);
  }
  return text;
}

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_TESTS_CLI_READ_ALL_H_
