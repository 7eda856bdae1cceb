#include "cli/name_rows.h"

namespace quillmarch::cli {

void SplitRows(std::string_view block, bool rolls, NameRowSink& sink) {
  NameRow row;
  while (!block.empty()) {
    std::size_t end = block.find('\t');
    row.name = block.substr(0, end);
    block.remove_prefix(end + 1);
    if (rolls) {
      end = block.find('\t');
      row.translation = block.substr(0, end);
      block.remove_prefix(end + 1);
    }
    end = block.find('\n');
    (rolls ? row.rolls : row.translation) = block.substr(0, end);
    block.remove_prefix(end + 1);
    sink.Take(row);
  }
}

}  // namespace quillmarch::cli
