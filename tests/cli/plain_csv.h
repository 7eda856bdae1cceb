// A csv field written the plain way, for tests to hold the tool's fast
// writers to.
#ifndef QUILLMARCH_TESTS_CLI_PLAIN_CSV_H_
#define QUILLMARCH_TESTS_CLI_PLAIN_CSV_H_

#include <string>
#include <string_view>

namespace quillmarch::cli {

// `field` as RFC 4180 writes it: in quotes, its quotes doubled, when it
// holds a comma, a quote or a line break.
inline std::string PlainCsvField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == field.npos) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_TESTS_CLI_PLAIN_CSV_H_
