// Die rolls as a user types them: whole numbers separated by commas and/or
// blanks, "20,3,16", "20 3 16" or "20, 3, 16".
#ifndef QUILLMARCH_CLI_ROLL_LIST_H_
#define QUILLMARCH_CLI_ROLL_LIST_H_

#include <string_view>
#include <vector>

namespace quillmarch::cli {

// Replaces `rolls` with the rolls of `text`, in order. Throws UsageError
// naming the position of an entry that is not a whole number, or of an
// empty entry between two commas. Whether a roll fits its die is for the
// replay to say: only it knows the die.
void ParseRollList(std::string_view text, std::vector<int>& rolls);

// True when `text` holds nothing but blanks.
bool IsBlank(std::string_view text);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_ROLL_LIST_H_
