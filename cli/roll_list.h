// Die rolls as a user types them: whole numbers separated by commas and/or
// blanks, "20,3,16", "20 3 16" or "20, 3, 16". A roll may carry the die it
// was rolled on before it, "d20 20, d100 3", in either case ("D20 20"), or
// be json's {"die": 20, "roll": 20}. The whole list may stand in brackets,
// so that what --show-rolls prints pastes back as it is:
// "[d20 20, d100 3]" of text and name lines, "20,3" of tsv, and
// [{"die":20,"roll":20},{"die":100,"roll":3}] of json.
#ifndef QUILLMARCH_CLI_ROLL_LIST_H_
#define QUILLMARCH_CLI_ROLL_LIST_H_

#include <string_view>
#include <vector>

namespace quillmarch::cli {

// Replaces `rolls` with the rolls of `text`, in order, and `dice` with the
// die each roll names, 0 for a roll without one. Throws UsageError naming
// the position of an entry that is not a whole number, of an empty entry
// between two commas, of a die with no roll after it or no sides (d0), of
// a json object that is no roll, or of a bracket inside the list; and for
// an opening bracket without a closing one, or the other way round.
// Whether a roll fits its die is for the replay to say: only it knows the die.
void ParseRollList(std::string_view text, std::vector<int>& rolls,
                   std::vector<int>& dice);

// True when `text` holds nothing but blanks.
bool IsBlank(std::string_view text);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_ROLL_LIST_H_
