// A dice sheet read from a race's description. The shapes are told from the
// pieces' labels and joins; the steps walk the shapes as a tree of their
// pieces, so that shapes which begin alike share their first steps, and each
// step says what the engine does with that piece: its die and table, where
// it goes, how it is capitalised, whether it is glossed, and what it must
// not repeat.
#include "quillmarch/dice_sheet.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine.h"
#include "quillmarch/letter_case.h"
#include "quillmarch/race.h"
#include "quillmarch/tables.h"
#include "quillmarch/wording.h"

namespace quillmarch {
namespace {

// Words ---------------------------------------------------------------------

std::string Number(std::size_t n) {
  static constexpr std::array<std::string_view, 13> kNumbers{
      "no",    "one",   "two",  "three", "four",   "five",  "six",
      "seven", "eight", "nine", "ten",   "eleven", "twelve"};
  return n < kNumbers.size() ? std::string(kNumbers[n]) : std::to_string(n);
}

// 1 -> "first".
std::string Ordinal(std::size_t n) {
  static constexpr std::array<std::string_view, 13> kOrdinals{
      "",        "first",  "second", "third", "fourth",   "fifth",  "sixth",
      "seventh", "eighth", "ninth",  "tenth", "eleventh", "twelfth"};
  if (n < kOrdinals.size()) return std::string(kOrdinals[n]);
  const std::size_t tens = n % 100;
  const std::size_t ones = n % 10;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) {
    if (ones == 1) suffix = "st";
    if (ones == 2) suffix = "nd";
    if (ones == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

// Whether a label opens with an ordinal, as "second syllable" does.
bool OrdinalLed(std::string_view label) {
  const std::string_view first = label.substr(0, label.find(' '));
  if (first.size() == label.size()) return false;
  for (std::size_t n = 1; n <= 12; ++n) {
    if (first == Ordinal(n)) return true;
  }
  return false;
}

bool IsVowel(char c) {
  return std::string_view("aeiouAEIOU").find(c) != std::string_view::npos;
}

std::string WithArticle(std::string_view noun) {
  return (!noun.empty() && IsVowel(noun.front()) ? "an " : "a ") +
         std::string(noun);
}

// The plural of a label; in "syllable of the river-name" the noun before
// " of " takes it.
std::string Plural(std::string_view label) {
  const std::size_t of = label.find(" of ");
  const std::string_view noun = label.substr(0, of);
  const std::string_view rest =
      of == std::string_view::npos ? std::string_view() : label.substr(of);
  std::string plural(noun);
  if (noun.ends_with('s') || noun.ends_with('x') || noun.ends_with('z') ||
      noun.ends_with("ch") || noun.ends_with("sh")) {
    plural += "es";
  } else if (noun.size() >= 2 && noun.back() == 'y' &&
             !IsVowel(noun[noun.size() - 2])) {
    plural.back() = 'i';
    plural += "es";
  } else {
    plural += 's';
  }
  return plural + std::string(rest);
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] -= 32;
  return text;
}

// Items of an adjective and a noun, the noun the same in all, are listed
// with the noun once: "a first and a second syllable", "first or second
// syllable".
std::string ListSharingEnd(const std::vector<std::string>& items,
                           std::string_view conjunction) {
  if (items.size() < 2) return ListOf(items, conjunction);
  std::vector<std::string> heads;
  std::string end;
  for (const std::string& item : items) {
    const std::size_t blank = item.rfind(' ');
    if (blank == std::string::npos) return ListOf(items, conjunction);
    std::string_view head = std::string_view(item).substr(0, blank);
    const std::string tail = item.substr(blank);
    if (!heads.empty() && tail != end) return ListOf(items, conjunction);
    end = tail;
    heads.emplace_back(head);
    // The head is one word, after an article or not, and no article alone.
    for (const std::string_view article : {"a ", "an "}) {
      if (head.starts_with(article)) head.remove_prefix(article.size());
    }
    if (head.empty() || head.find(' ') != std::string_view::npos ||
        head == "a" || head == "an" || head == "the") {
      return ListOf(items, conjunction);
    }
  }
  return ListOf(heads, conjunction) + end;
}

// Names that differ only in their second word, "the first syllable" and
// "the second syllable", are listed as "the first or the second syllable";
// names of one word's pieces name the word once, "the first word's first
// or second syllable".
std::string ListOfNames(const std::vector<std::string>& names,
                        std::string_view conjunction) {
  if (names.size() < 2) return ListOf(names, conjunction);
  const std::size_t owner_end = names[0].find("'s ");
  if (owner_end != std::string::npos) {
    const std::string owner = names[0].substr(0, owner_end + 3);
    std::vector<std::string> pieces;
    for (const std::string& name : names) {
      if (!name.starts_with(owner)) break;
      pieces.push_back(name.substr(owner.size()));
    }
    if (pieces.size() == names.size()) {
      return owner + ListSharingEnd(pieces, conjunction);
    }
  }
  std::vector<std::string> heads;
  std::string rest;
  for (const std::string& name : names) {
    const std::size_t blank =
        name.starts_with("the ") ? name.find(' ', 4) : std::string::npos;
    if (blank == std::string::npos) return ListOf(names, conjunction);
    const std::string tail = name.substr(blank);
    if (!heads.empty() && tail != rest) return ListOf(names, conjunction);
    rest = tail;
    heads.push_back(name.substr(0, blank));
  }
  return ListOf(heads, conjunction) + rest;
}

// Whether no text of the table holds a capital, of any script, so that
// written as stored it is in lower case.
bool LowerCase(const RangeTable& table) {
  for (const RangeRow& row : table.rows()) {
    if (LowerCased(row.text) != row.text) return false;
  }
  return true;
}

// Tables ---------------------------------------------------------------------

// The rows of `table` with the rolls each is left, found roll by roll as a
// lookup finds them.
std::vector<SheetRow> RowsOf(const RangeTable& table) {
  std::vector<SheetRow> rows;
  for (const RangeRow& row : table.rows()) {
    rows.push_back({std::string(row.text), std::string(row.meaning), {}});
  }
  for (int roll = 1; roll <= table.die(); ++roll) {
    const RangeRow* row = table.RowForRoll(roll);
    if (row == nullptr) continue;
    std::vector<RollSpan>& spans =
        rows[static_cast<std::size_t>(row - table.rows().data())].rolls;
    if (!spans.empty() && spans.back().high + 1 == roll) {
      spans.back().high = roll;
    } else {
      spans.push_back({roll, roll});
    }
  }
  return rows;
}

// The ids of one sheet's tables: each led by the race's title, and none
// given twice.
class TableIds {
 public:
  explicit TableIds(std::string_view race_title)
      : prefix_(TableId(race_title)) {}

  std::string For(std::string_view title) {
    std::string id = TableId(title);
    if (id != prefix_ && !id.starts_with(prefix_ + "-")) {
      id = prefix_ + "-" + id;
    }
    const std::string base = id;
    for (int n = 2; std::find(used_.begin(), used_.end(), id) != used_.end();
         ++n) {
      id = base + "-" + std::to_string(n);
    }
    used_.push_back(id);
    return id;
  }

 private:
  std::string prefix_;
  std::vector<std::string> used_;
};

// The sheet ------------------------------------------------------------------

// A word of a shape, or its epithet: the pieces from one that starts a word
// or follows ", " up to the next such.
struct Segment {
  bool epithet = false;
  std::vector<std::size_t> pieces;  // indices into the shape's pieces
};

// A run of pieces with the same label, next to each other in a segment.
struct Run {
  std::string label;
  std::size_t count = 0;
  bool different = false;  // each differs from every one before it
};

// Pieces of one draw in shapes that begin alike: the same table, join,
// capital, gloss and label at the same place after the same pieces. Their
// re-draw rules may differ from shape to shape.
struct Node {
  const Piece* piece = nullptr;
  std::size_t depth = 0;            // the piece's index in its shapes
  std::vector<std::size_t> shapes;  // through this node, in roll order
  std::vector<std::size_t> ends;    // shapes whose last piece this is
  std::vector<std::unique_ptr<Node>> children;
  std::string name;  // "the first word's second syllable"
};

bool SameDraw(const Piece& a, const Piece& b) {
  return a.table == b.table && a.join == b.join && a.capital == b.capital &&
         a.glossed == b.glossed && a.label == b.label;
}

class SheetMaker {
 public:
  explicit SheetMaker(const RaceDescription& race) : race_(race) {
    for (const Shape& shape : race.shapes) {
      std::vector<Segment> segments;
      std::vector<std::size_t> segment_of;
      for (std::size_t i = 0; i < shape.pieces.size(); ++i) {
        const Join join = shape.pieces[i].join;
        if (segments.empty() || join != Join::kContinue) {
          segments.push_back({join == Join::kEpithet, {}});
        }
        segments.back().pieces.push_back(i);
        segment_of.push_back(segments.size() - 1);
      }
      segments_.push_back(std::move(segments));
      segment_of_.push_back(std::move(segment_of));
    }
  }

  DiceSheet Make() {
    DiceSheet sheet;
    sheet.title = race_.title;
    sheet.pattern_die = race_.pattern_die;
    for (std::size_t s = 0; s < race_.shapes.size(); ++s) {
      sheet.shapes.push_back(Band(s));
    }
    Node root;
    for (std::size_t s = 0; s < race_.shapes.size(); ++s) Add(root, s);
    for (const auto& child : root.children) Name(*child);
    std::vector<const Node*> path;
    for (const auto& child : root.children) {
      Visit(*child, path, sheet.steps, std::string::npos);
    }
    sheet.translation = Translation();
    sheet.race_id = race_.id;
    TableIds ids(race_.title);
    if (race_.pattern_die > 0) {
      SheetTable& pattern = sheet.pattern;
      pattern.title = sheet.title + " shape";
      pattern.holds = "Shape";
      pattern.id = ids.For(pattern.title);
      pattern.die = race_.pattern_die;
      for (const ShapeBand& band : sheet.shapes) {
        pattern.rows.push_back({band.shape, "", {{band.low, band.high}}});
      }
    }
    for (const RaceTable& table : race_.tables) {
      sheet.tables.push_back({table.table, std::string(table.title),
                              std::string(table.holds), ids.For(table.title),
                              table.table->die(), RowsOf(*table.table)});
    }
    return sheet;
  }

 private:
  // The piece's label, or else what its table holds ("syllable").
  std::string Label(const Piece& piece) const {
    if (!piece.label.empty()) return std::string(piece.label);
    const RaceTable* table = TableOf(piece);
    if (table == nullptr || table->holds.empty()) return "piece";
    std::string holds(table->holds);
    if (holds[0] >= 'A' && holds[0] <= 'Z') holds[0] += 32;
    return holds;
  }

  const RaceTable* TableOf(const Piece& piece) const {
    for (const RaceTable& table : race_.tables) {
      if (table.table == piece.table) return &table;
    }
    return nullptr;
  }

  std::string TitleOf(const Piece& piece) const {
    const RaceTable* table = TableOf(piece);
    return table == nullptr ? "its table" : std::string(table->title);
  }

  std::span<const Piece> PiecesOf(std::size_t shape) const {
    return race_.shapes[shape].pieces;
  }

  // Shapes ------------------------------------------------------------------

  std::vector<Run> RunsOf(std::size_t shape, const Segment& segment) const {
    const std::span<const Piece> pieces = PiecesOf(shape);
    std::vector<Run> runs;
    std::size_t run_start = 0;
    for (std::size_t k = 0; k < segment.pieces.size(); ++k) {
      const std::size_t i = segment.pieces[k];
      const std::string label = Label(pieces[i]);
      if (runs.empty() || runs.back().label != label) {
        runs.push_back({label, 1, false});
        run_start = k;
        continue;
      }
      Run& run = runs.back();
      // Different so far, and this piece differs from every earlier one.
      const bool first_pair = run.count == 1;
      bool differs = true;
      for (std::size_t j = run_start; j < k; ++j) {
        differs = differs &&
                  ((pieces[i].differs_from >> segment.pieces[j]) & 1u) != 0;
      }
      run.different = (first_pair || run.different) && differs;
      ++run.count;
    }
    return runs;
  }

  // "two different syllables", "an epithet"; several runs are listed, "a
  // first and a second syllable".
  static std::string RunsPhrase(const std::vector<Run>& runs, bool article) {
    const auto phrase = [article](const Run& run) {
      if (run.count == 1) {
        // "one syllable", but "a first syllable".
        return article || OrdinalLed(run.label) ? WithArticle(run.label)
                                                : "one " + run.label;
      }
      return Number(run.count) + (run.different ? " different " : " ") +
             Plural(run.label);
    };
    if (runs.size() == 1) return phrase(runs[0]);
    std::vector<std::string> items;
    bool singles = true;
    for (const Run& run : runs) {
      items.push_back(run.count == 1 ? WithArticle(run.label) : phrase(run));
      singles = singles && run.count == 1;
    }
    return singles ? ListSharingEnd(items, "and") : ListOf(items, "and");
  }

  // Every word of every shape is one piece ("a given name, a kinship word
  // and a father's name").
  bool WordsArePieces() const {
    for (const std::vector<Segment>& segments : segments_) {
      for (const Segment& segment : segments) {
        if (!segment.epithet && segment.pieces.size() != 1) return false;
      }
    }
    return true;
  }

  // No shape has more than one word, so that the sheet need not say so.
  bool OneWordEach() const {
    for (const std::vector<Segment>& segments : segments_) {
      if (std::count_if(segments.begin(), segments.end(),
                        [](const Segment& s) { return !s.epithet; }) > 1) {
        return false;
      }
    }
    return true;
  }

  // The words between epithets, in a player's words.
  std::string WordsPhrase(std::size_t shape,
                          const std::vector<const Segment*>& words) const {
    if (WordsArePieces()) {
      Segment all;
      for (const Segment* word : words) all.pieces.push_back(word->pieces[0]);
      return RunsPhrase(RunsOf(shape, all), true);
    }
    std::vector<std::vector<Run>> runs;
    for (const Segment* word : words) runs.push_back(RunsOf(shape, *word));
    if (OneWordEach()) return RunsPhrase(runs[0], false);
    const auto of = [](const std::vector<Run>& word) {
      return word.size() == 1 ? RunsPhrase(word, false)
                              : RunsPhrase(word, true);
    };
    if (words.size() == 1) {
      return runs[0].size() == 1 ? "one word of " + of(runs[0])
                                 : "one word: " + of(runs[0]);
    }
    bool alike = true;
    for (const std::vector<Run>& word : runs)
      alike = alike && of(word) == of(runs[0]);
    if (alike)
      return Number(words.size()) + " words of " + of(runs[0]) + " each";
    std::string phrase;
    for (std::size_t w = 0; w < runs.size(); ++w) {
      phrase += w == 0 ? "a word of " : ", then a word of ";
      // "then a word of two": the noun is the last word's.
      const bool plain = runs[w].size() == 1 && !runs[w][0].different;
      if (w > 0 && plain && runs[w - 1].size() == 1 &&
          runs[w - 1][0].label == runs[w][0].label) {
        phrase += Number(runs[w][0].count);
      } else {
        phrase += of(runs[w]);
      }
    }
    return phrase;
  }

  ShapeBand Band(std::size_t shape) const {
    ShapeBand band;
    band.low = race_.shapes[shape].low;
    band.high = race_.shapes[shape].high;
    std::vector<const Segment*> words;
    const auto flush = [&] {
      if (words.empty()) return;
      band.shape +=
          (band.shape.empty() ? "" : ", then ") + WordsPhrase(shape, words);
      band.words += static_cast<int>(words.size());
      words.clear();
    };
    for (const Segment& segment : segments_[shape]) {
      if (!segment.epithet) {
        words.push_back(&segment);
        continue;
      }
      flush();
      band.shape +=
          ", then a comma and " + RunsPhrase(RunsOf(shape, segment), true);
      band.epithet = true;
    }
    flush();
    for (const Piece& piece : PiecesOf(shape)) band.glossed += piece.glossed;
    return band;
  }

  // Steps -------------------------------------------------------------------

  static void Add(Node& root, std::size_t shape_index,
                  std::span<const Piece> pieces) {
    Node* node = &root;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      Node* next = nullptr;
      for (const auto& child : node->children) {
        if (SameDraw(*child->piece, pieces[i])) next = child.get();
      }
      if (next == nullptr) {
        node->children.push_back(std::make_unique<Node>());
        next = node->children.back().get();
        next->piece = &pieces[i];
        next->depth = i;
      }
      next->shapes.push_back(shape_index);
      node = next;
    }
    node->ends.push_back(shape_index);
  }
  void Add(Node& root, std::size_t shape) const {
    Add(root, shape, PiecesOf(shape));
  }

  // "the second syllable"; with the word when its label is found in other
  // words too, "the second word's first syllable". Piece `i` is named as
  // the shapes `shapes` see it, which all draw the same pieces up to it.
  std::string NameIn(const std::vector<std::size_t>& shapes,
                     std::size_t i) const {
    const std::string label = Label(PiecesOf(shapes[0])[i]);
    const std::size_t segment = segment_of_[shapes[0]][i];
    std::size_t most_in_segment = 0;
    std::size_t ordinal = 0;
    bool elsewhere = false;
    for (const std::size_t s : shapes) {
      const std::span<const Piece> pieces = PiecesOf(s);
      std::size_t in_segment = 0;
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (Label(pieces[k]) != label) continue;
        if (segment_of_[s][k] != segment) {
          elsewhere = true;
          continue;
        }
        ++in_segment;
        if (k == i) ordinal = in_segment;
      }
      most_in_segment = std::max(most_in_segment, in_segment);
    }
    const std::string owner =
        elsewhere ? "the " + SegmentName(shapes[0], segment) + "'s " : "the ";
    if (most_in_segment <= 1) return owner + label;
    // "the first of the second syllables", not "the first second syllable".
    if (OrdinalLed(label)) {
      return "the " + Ordinal(ordinal) + " of " + owner + Plural(label);
    }
    return owner + Ordinal(ordinal) + " " + label;
  }

  void Name(Node& node) const {
    node.name = NameIn(node.shapes, node.depth);
    for (const auto& child : node.children) Name(*child);
  }

  std::string SegmentName(std::size_t shape, std::size_t segment) const {
    const std::vector<Segment>& segments = segments_[shape];
    const bool epithet = segments[segment].epithet;
    std::size_t ordinal = 0;
    for (std::size_t k = 0; k <= segment; ++k) {
      ordinal += segments[k].epithet == epithet;
    }
    if (!epithet) return Ordinal(ordinal) + " word";
    return ordinal == 1 ? "epithet" : Ordinal(ordinal) + " epithet";
  }

  // "Shape 10", "Shapes 4-9 and 14-20": bands next to each other are one.
  std::string ShapesText(const std::vector<std::size_t>& shapes) const {
    std::vector<std::pair<int, int>> bands;
    for (const std::size_t s : shapes) {
      const Shape& shape = race_.shapes[s];
      if (!bands.empty() && bands.back().second + 1 == shape.low) {
        bands.back().second = shape.high;
      } else {
        bands.emplace_back(shape.low, shape.high);
      }
    }
    std::vector<std::string> rolls;
    for (const auto& [low, high] : bands) {
      rolls.push_back(RollRange(low, high));
    }
    const bool one = bands.size() == 1 && bands[0].first == bands[0].second;
    return (one ? "Shape " : "Shapes ") + ListOf(rolls, "and");
  }

  std::string EndsText(const std::vector<std::size_t>& shapes) const {
    const std::string which = ShapesText(shapes);
    return which + (which.starts_with("Shapes") ? " end here." : " ends here.");
  }

  // Where the piece goes and how it is written.
  std::string Placing(const Piece& piece, bool starts_name) const {
    std::string capital;
    if (piece.capital != Capital::kAsStored) {
      capital = "with a capital letter";
    } else if (LowerCase(*piece.table)) {
      capital = "in lower case";
    }
    std::vector<std::string> how;
    switch (piece.join) {
      case Join::kWord:
        if (!starts_name) how.emplace_back("after a blank");
        if (!capital.empty()) how.push_back(capital);
        break;
      case Join::kContinue:
        how.push_back(capital.empty() ? "written on" : "written on " + capital);
        break;
      case Join::kEpithet:
        how.emplace_back("after a comma");
        if (!capital.empty()) how.push_back(capital);
        break;
    }
    std::string placing;
    for (const std::string& words : how) placing += ", " + words;
    if (piece.capital == Capital::kFirstPastApostrophe) {
      // Shown with a text of the table itself, when it has one.
      for (const RangeRow& row : piece.table->rows()) {
        const std::string_view rest = row.text.substr(1);
        if (row.text.starts_with('\'') && CapitalizedFirst(rest) != rest) {
          const std::string capitalised = "'" + CapitalizedFirst(rest);
          placing += " (\"" + std::string(row.text) + "\" becomes \"" +
                     capitalised + "\")";
          break;
        }
      }
    }
    return placing;
  }

  // What a piece drawn at `path.back()` must not repeat, or which earlier
  // draws of its table it may repeat.
  std::string Rule(const std::vector<const Node*>& path,
                   std::uint32_t differs_from) const {
    const Node& node = *path.back();
    std::vector<std::string> names;
    if (differs_from != 0) {
      for (std::size_t j = 0; j < node.depth; ++j) {
        if (((differs_from >> j) & 1u) != 0) {
          names.push_back(NameIn(node.shapes, j));
        }
      }
      return "roll again while it repeats " + ListOfNames(names, "or");
    }
    for (std::size_t j = 0; j < node.depth; ++j) {
      if (path[j]->piece->table == node.piece->table) {
        names.push_back(NameIn(node.shapes, j));
      }
    }
    if (names.empty()) return {};
    if (names.size() > 3) {
      return "it may repeat any earlier roll on " + TitleOf(*node.piece);
    }
    return "it may repeat " + ListOfNames(names, "or");
  }

  std::string Clause(const std::vector<const Node*>& path) const {
    const Node& node = *path.back();
    const Piece& piece = *node.piece;
    std::string clause = "roll d" + std::to_string(piece.table->die()) +
                         " on " + TitleOf(piece) + " for " + node.name +
                         Placing(piece, node.depth == 0);
    const bool unglossed = race_.fixed_translation.empty() && !piece.glossed;
    // The shapes through the node, by re-draw rule.
    std::vector<std::pair<std::uint32_t, std::vector<std::size_t>>> rules;
    for (const std::size_t s : node.shapes) {
      const std::uint32_t mask = PiecesOf(s)[node.depth].differs_from;
      const auto same =
          std::find_if(rules.begin(), rules.end(),
                       [mask](const auto& r) { return r.first == mask; });
      if (same == rules.end()) {
        rules.push_back({mask, {s}});
      } else {
        same->second.push_back(s);
      }
    }
    std::string rule;
    if (rules.size() == 1) {
      rule = Rule(path, rules[0].first);
      if (!rule.empty()) clause += "; " + rule;
    } else {
      std::string by_shape;
      for (const auto& [mask, shapes] : rules) {
        std::string shape_rule = Rule(path, mask);
        if (shape_rule.empty()) shape_rule = "keep the first roll";
        std::string which = ShapesText(shapes);
        which[0] += 32;  // "shapes 8-9"
        by_shape +=
            (by_shape.empty() ? "in " : "; in ") + which + ", " + shape_rule;
      }
      rule = by_shape;
      clause += ". " + Capitalised(by_shape);
    }
    if (unglossed) {
      clause += rule.empty() ? "; it is not glossed" : ". It is not glossed";
    }
    return clause;
  }

  // One step a piece; a piece that the same shapes, and only they, go on to
  // after the last one is a further sentence of the same step.
  void Visit(const Node& node, std::vector<const Node*>& path,
             std::vector<std::string>& steps, std::size_t step) const {
    path.push_back(&node);
    const std::string clause = Clause(path);
    const bool every_shape = node.shapes.size() == race_.shapes.size();
    if (step == std::string::npos) {
      steps.push_back(every_shape ? Capitalised(clause)
                                  : ShapesText(node.shapes) + ": " + clause);
      step = steps.size() - 1;
    } else {
      steps[step] += " Then " + clause;
    }
    steps[step] += '.';
    if (!node.children.empty() && !node.ends.empty()) {
      steps[step] += " " + EndsText(node.ends);
    }
    for (const auto& child : node.children) {
      const bool same_shapes =
          node.children.size() == 1 && node.ends.empty() && !every_shape;
      Visit(*child, path, steps, same_shapes ? step : std::string::npos);
    }
    path.pop_back();
  }

  // Translation ---------------------------------------------------------------

  std::string Translation() const {
    if (!race_.fixed_translation.empty()) {
      return "The translation is always \"" +
             std::string(race_.fixed_translation) + "\"";
    }
    std::vector<std::string> glossed;
    std::vector<std::string> unglossed;
    for (const Shape& shape : race_.shapes) {
      for (const Piece& piece : shape.pieces) {
        std::vector<std::string>& list = piece.glossed ? glossed : unglossed;
        const std::string label = Label(piece);
        if (std::find(list.begin(), list.end(), label) == list.end()) {
          list.push_back(label);
        }
      }
    }
    if (glossed.empty())
      return "The translation is empty: no piece is glossed.";
    std::string translation = "Translation: each " + ListOf(glossed, "and") +
                              " as the name writes it, \" = \" and its "
                              "meaning, the pieces joined by \". \"";
    // A label glossed in one place and not in another cannot say which by
    // itself: the steps do.
    const bool mixed = std::any_of(
        unglossed.begin(), unglossed.end(), [&](const std::string& label) {
          return std::find(glossed.begin(), glossed.end(), label) !=
                 glossed.end();
        });
    if (mixed) {
      translation += "; a piece whose step says it is not glossed is left out";
    } else if (!unglossed.empty()) {
      std::vector<std::string> items;
      for (const std::string& label : unglossed) {
        items.push_back(WithArticle(label));
      }
      translation += "; " + ListOf(items, "and") +
                     (items.size() == 1 ? " is" : " are") + " not glossed";
    }
    return translation + ".";
  }

  const RaceDescription& race_;
  std::vector<std::vector<Segment>> segments_;        // per shape
  std::vector<std::vector<std::size_t>> segment_of_;  // per shape, per piece
};

}  // namespace

bool SheetTable::HasMeanings() const {
  return std::any_of(rows.begin(), rows.end(),
                     [](const SheetRow& row) { return !row.meaning.empty(); });
}

std::vector<const SheetTable*> RolledTables(const DiceSheet& sheet) {
  std::vector<const SheetTable*> tables;
  if (sheet.pattern.die > 0) tables.push_back(&sheet.pattern);
  for (const SheetTable& table : sheet.tables) tables.push_back(&table);
  return tables;
}

std::vector<SheetTable*> RolledTables(DiceSheet& sheet) {
  std::vector<SheetTable*> tables;
  if (sheet.pattern.die > 0) tables.push_back(&sheet.pattern);
  for (SheetTable& table : sheet.tables) tables.push_back(&table);
  return tables;
}

DiceSheet MakeDiceSheet(const RaceDescription& race) {
  return SheetMaker(race).Make();
}

std::vector<DiceSheet> MakeDiceSheets(
    std::span<const RaceDescription* const> races) {
  std::vector<DiceSheet> sheets;
  std::vector<std::string> used;
  for (const RaceDescription* race : races) {
    sheets.push_back(MakeDiceSheet(*race));
    for (SheetTable* table : RolledTables(sheets.back())) {
      const std::string base = table->id;
      for (int n = 2;
           std::find(used.begin(), used.end(), table->id) != used.end(); ++n) {
        table->id = base + "-" + std::to_string(n);
      }
      used.push_back(table->id);
    }
  }
  return sheets;
}

SheetTable MakeNameTable(const RaceDescription& race,
                         std::span<const GeneratedName> names) {
  SheetTable table;
  table.title = std::string(race.title) + " names";
  table.holds = "Name";
  table.id = TableIds(race.title).For(table.title);
  table.die = static_cast<int>(names.size());
  table.rows.reserve(names.size());
  int roll = 0;
  for (const GeneratedName& name : names) {
    ++roll;
    table.rows.push_back({name.name, name.translation, {{roll, roll}}});
  }
  return table;
}

std::string TableId(std::string_view text) {
  // The letters U+00C0 to U+00FF, whose UTF-8 is C3 80 to C3 BF, as plain
  // ones; the two signs among them separate.
  static constexpr std::array<std::string_view, 64> kLatin1{
      "a", "a", "a", "a", "a",  "a",  "ae", "c", "e", "e", "e",  "e", "i",
      "i", "i", "i", "d", "n",  "o",  "o",  "o", "o", "o", "",   "o", "u",
      "u", "u", "u", "y", "th", "ss", "a",  "a", "a", "a", "a",  "a", "ae",
      "c", "e", "e", "e", "e",  "i",  "i",  "i", "i", "d", "n",  "o", "o",
      "o", "o", "o", "",  "o",  "u",  "u",  "u", "u", "y", "th", "y"};
  std::string id;
  bool gap = false;
  const auto add = [&](std::string_view letters) {
    if (letters.empty()) {
      gap = true;
      return;
    }
    if (gap && !id.empty()) id += '-';
    gap = false;
    id += letters;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      const char lower = static_cast<char>(c + 32);
      add(std::string_view(&lower, 1));
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      add(text.substr(i, 1));
    } else if (c == 0xC3 && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      ++i;
      add(kLatin1[static_cast<unsigned char>(text[i]) & 0x3F]);
    } else {
      add({});
    }
  }
  return id.empty() ? "table" : id;
}

std::string RollText(const RollSpan& span) {
  return RollRange(span.low, span.high);
}

std::string RollsText(std::span<const RollSpan> spans) {
  std::string text;
  for (const RollSpan& span : spans) {
    if (!text.empty()) text += ", ";
    text += RollText(span);
  }
  return text;
}

}  // namespace quillmarch
