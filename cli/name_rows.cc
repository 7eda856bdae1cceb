#include "cli/name_rows.h"

#include "cli/byte_words.h"

namespace quillmarch::cli {
namespace {

// Where the field from `at` ends: at the first byte below a blank, its tab
// or the line's newline, as no text holds a control character.
std::size_t FieldEnd(std::string_view block, std::size_t at) {
  using namespace byte_words;
  for (; at + kWidth <= block.size(); at += kWidth) {
    const Bytes found = Load(block.data() + at) < All(' ');
    if (Any(found)) return at + FirstOf(found);
  }
  // The block's last bytes; it ends in a newline.
  while (static_cast<unsigned char>(block[at]) >= ' ') ++at;
  return at;
}

}  // namespace

std::size_t CutRow(std::string_view lines, bool rolls, NameRow& row) {
  std::size_t end = FieldEnd(lines, 0);
  row.name = lines.substr(0, end);
  std::size_t at = end + 1;
  end = FieldEnd(lines, at);
  row.translation = lines.substr(at, end - at);
  at = end + 1;
  if (rolls) {
    end = FieldEnd(lines, at);
    row.rolls = lines.substr(at, end - at);
    at = end + 1;
  }
  return at;
}

void SplitRows(std::string_view block, bool rolls, NameRowSink& sink) {
  NameRow row;
  while (!block.empty()) {
    block.remove_prefix(CutRow(block, rolls, row));
    sink.Take(row);
  }
}

}  // namespace quillmarch::cli
