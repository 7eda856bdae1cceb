// Die rolls as a user types them: whole numbers separated by commas and/or
// blanks, "20,3,16", "20 3 16" or "20, 3, 16". A roll may carry the die it
// was rolled on before it, "d20 20, d100 3", the form --show-rolls prints,
// in either case ("D20 20").
#ifndef QUILLMARCH_CLI_ROLL_LIST_H_
#define QUILLMARCH_CLI_ROLL_LIST_H_

#include <string_view>
#include <vector>

namespace quillmarch::cli {

// Replaces `rolls` with the rolls of `text`, in order, and `dice` with the
// die each roll names, 0 for a roll without one. Throws UsageError naming
// the position of an entry that is not a whole number, of an empty entry
// between two commas, or of a die with no roll after it or no sides (d0).
// Whether a roll fits its die is for the replay to say: only it knows the die.
void ParseRollList(std::string_view text, std::vector<int>& rolls,
                   std::vector<int>& dice);

// True when `text` holds nothing but blanks.
bool IsBlank(std::string_view text);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_ROLL_LIST_H_
