// Foundry VTT RollTable documents, as the table directory's Import Data
// takes them: one document a file, its results' ranges the rolls a lookup
// gives each row.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/name_table.h"
#include "cli/sheet_writers.h"
#include "quillmarch/dice_sheet.h"
#include "quillmarch/plain_text.h"
#include "quillmarch/sheet_html.h"

namespace quillmarch::cli {
namespace {

using Json = nlohmann::ordered_json;

Json Document(const SheetTable& table, std::string_view description) {
  // Foundry draws by the roll's range, so a row whose rolls later rows cut
  // in two is a result for each part, and one no roll reaches is none.
  std::vector<std::pair<RollSpan, const SheetRow*>> spans;
  for (const SheetRow& row : table.rows) {
    for (const RollSpan& span : row.rolls) spans.emplace_back(span, &row);
  }
  std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) {
    return a.first.low < b.first.low;
  });
  Json results = Json::array();
  for (const auto& [span, row] : spans) {
    results.push_back({
        {"type", "text"},
        {"name", row->text},
        // Foundry shows a result's description as HTML.
        {"description", HtmlEscaped(row->meaning)},
        {"range", {span.low, span.high}},
        {"weight", span.high - span.low + 1},
        {"drawn", false},
    });
  }
  return {
      {"name", table.title},
      {"description", description},
      {"formula", "1d" + std::to_string(table.die)},
      {"replacement", true},
      {"displayRoll", true},
      {"results", std::move(results)},
  };
}

std::string Dumped(const Json& json) { return json.dump(2) + "\n"; }

// What one table alone cannot do, and where whole names come from.
std::string TablesAloneNote(const DiceSheet& sheet) {
  return "<p>Foundry draws from one table at a time: it does not join the "
         "pieces into a name, give them their capitals or roll again when a "
         "piece repeats, as the steps say. For whole names, each with its "
         "translation, import a table of them: <code>quillmarch-names " +
         HtmlEscaped(sheet.race_id) +
         " --count 100 --unique --format foundry --output DIR</code>.</p>";
}

// The first table rolled on carries the steps; the others point to it.
std::vector<Json> Documents(const DiceSheet& sheet) {
  std::vector<Json> documents;
  const std::vector<const SheetTable*> tables = RolledTables(sheet);
  for (const SheetTable* table : tables) {
    std::string description = "<p>" + HtmlEscaped(table->holds) + " by d" +
                              std::to_string(table->die) +
                              ", one of the tables of " +
                              HtmlEscaped(sheet.title) + " names";
    if (table == tables.front()) {
      description += ". To make a name, roll in this order:</p><ol>";
      if (sheet.pattern_die > 0) {
        description += "<li>Roll d" + std::to_string(sheet.pattern_die) +
                       " on " + HtmlEscaped(sheet.pattern.title) +
                       " for the shape of the name.</li>";
      }
      for (const std::string& step : sheet.steps) {
        description += "<li>" + HtmlEscaped(step) + "</li>";
      }
      description += "</ol><p>" + HtmlEscaped(sheet.translation) + "</p>";
    } else {
      description +=
          "; the steps that make a name are in the description "
          "of " +
          HtmlEscaped(tables.front()->title) + ".</p>";
    }
    documents.push_back(Document(*table, description + TablesAloneNote(sheet)));
  }
  return documents;
}

}  // namespace

std::string FoundryTable(const SheetTable& table,
                         std::string_view description) {
  return Dumped(Document(table, description));
}

std::string FoundrySheets(std::span<const DiceSheet> sheets) {
  Json all = Json::array();
  for (const DiceSheet& sheet : sheets) {
    for (Json& document : Documents(sheet)) all.push_back(std::move(document));
  }
  return Dumped(all);
}

std::vector<SheetFile> FoundrySheetFiles(std::span<const DiceSheet> sheets) {
  std::vector<SheetFile> files;
  for (const DiceSheet& sheet : sheets) {
    const std::vector<Json> documents = Documents(sheet);
    const std::vector<const SheetTable*> tables = RolledTables(sheet);
    for (std::size_t i = 0; i < tables.size(); ++i) {
      files.push_back({tables[i]->id + ".json", Dumped(documents[i])});
    }
  }
  return files;
}

namespace {

// What a description's HTML escapes, then its JSON.
struct HtmlJsonEscapes {
  static constexpr std::string_view kBytes = "\"\\&<>'";
  static constexpr bool kControls = true;
  static constexpr char kDoubled = 0;
};

// `text` as the contents of a JSON string, handed to `put` a run at a time:
// escaped as the library's JSON lines are, which is as the JSON writer of
// the documents above escapes (a quotation mark, a backslash and the
// control characters), so that a table written a row at a time reads the
// same as one made whole.
template <typename Put>
void PutJsonEscaped(std::string_view text, Put put) {
  PutEscaped<JsonEscapes>(text, put, [](char c, Put& to) {
    char escape[6];
    to(std::string_view(escape, EscapeJsonByte(c, escape)));
    return true;
  });
}

// The document of FoundryTable, as its JSON writer lays it out (two blanks
// an indent), written a result at a time.
class FoundryNames final : public NameTable {
 public:
  FoundryNames(NameTableTitle title, std::optional<std::uint64_t> rows,
               OutputBuffer* out)
      : NameTable(std::move(title), rows, out),
        name_plan_(TextPlan::For<JsonEscapes>(*this->title().race, PutName)),
        plan_(TextPlan::For<HtmlJsonEscapes>(*this->title().race,
                                             PutDescription)),
        fixed_(Description(this->title().race->fixed_translation)),
        line_end_(this->title().race->fixed_translation.empty()
                      ? std::string()
                      : std::string(Row::kBetween) + fixed_) {
    const bool fixed = !this->title().race->fixed_translation.empty();
    TakeLinesWhere(name_plan_, fixed ? nullptr : &plan_,
                   Row::kAround + 2 * kMostRollSize + line_end_.size());
    // The library numbers the results. Each line ends in the comma after
    // its result, which the last one leaves out, and a fixed translation is
    // the results' own description.
    if (fixed) {
      range_ = std::string(Row::kBetween) + fixed_;
    }
    range_ += Row::kRange;
    result_end_ = std::string(Row::kEnd) + ",";
    TakeRowsWhere(name_plan_, fixed ? nullptr : &plan_,
                  {.start = Row::kStart.substr(2),
                   .translation = !fixed,
                   .between = Row::kBetween,
                   .end = result_end_,
                   .number = LineNumber::kBeforeEnd,
                   .number_text = range_,
                   .number_again = Row::kRangeBetween},
                  "\n", ",\n");
  }

  void Take(const NameRow& row) override {
    const std::string_view name = row.name;
    const std::string_view translation = row.translation;
    // A byte becomes at most "&quot;" or "\u001f".
    char* to =
        Room(192 + 2 * kMostRollSize + 6 * (name.size() + translation.size()));
    const PutAt put{to};
    put(rows() == 0 ? "\n" : ",\n");
    put("    {\n      \"type\": \"text\",\n      \"name\": \"");
    name_plan_.Put<JsonEscapes>(to, name, PutName);
    put("\",\n      \"description\": \"");
    if (IsFixed(translation)) {
      put(fixed_);
    } else {
      plan_.Put<HtmlJsonEscapes>(to, translation, PutDescription);
    }
    put("\",\n      \"range\": [\n        ");
    const std::string_view roll = NextRoll();
    put(roll);
    put(",\n        ");
    put(roll);
    put("\n      ],\n      \"weight\": 1,\n      \"drawn\": false\n    }");
    Wrote(to);
  }

  void TakeLines(std::string_view block) override {
    CopyLines(block, Row{line_end_});
  }

 private:
  // Take's result, about a line's texts.
  struct Row {
    static constexpr std::string_view kStart =
        ",\n    {\n      \"type\": \"text\",\n      \"name\": \"";
    static constexpr std::string_view kBetween =
        "\",\n      \"description\": \"";
    static constexpr std::string_view kRange =
        "\",\n      \"range\": [\n        ";
    static constexpr std::string_view kRangeBetween = ",\n        ";
    static constexpr std::string_view kEnd =
        "\n      ],\n      \"weight\": 1,\n      \"drawn\": false\n    }";
    static constexpr std::size_t kAround = kStart.size() + kBetween.size() +
                                           kRange.size() +
                                           kRangeBetween.size() + kEnd.size();

    const PaddedText& fixed;  // a fixed translation after kBetween, or empty

    // The first result has no comma before it.
    QUILLMARCH_INLINE void Start(char*& to, const RowCounter&,
                                 bool first) const {
      PutAt{to}(kStart);
      if (first) {
        to -= kStart.size();
        PutAt{to}(kStart.substr(1));
      }
    }
    QUILLMARCH_INLINE void Between(char*& to) const { PutAt{to}(kBetween); }
    QUILLMARCH_INLINE void End(char*& to, const RowCounter& roll) const {
      fixed.Put(to);
      PutAt{to}(kRange);
      roll.PutLast(to);
      PutAt{to}(kRangeBetween);
      roll.PutLast(to);
      PutAt{to}(kEnd);
    }
  };

  std::string Head(std::uint64_t rows) const override {
    std::string head;
    const auto append = [&head](std::string_view text) { head += text; };
    head += "{\n  \"name\": \"";
    PutJsonEscaped(title().title, append);
    head += "\",\n  \"description\": \"";
    PutJsonEscaped("<p>" + std::to_string(rows) + " " +
                       HtmlEscaped(title().title) +
                       ", each with its translation, made by "
                       "<code>quillmarch-names " +
                       HtmlEscaped(title().race_id) + "</code>.</p>",
                   append);
    head += "\",\n  \"formula\": \"1d" + std::to_string(rows) +
            "\",\n  \"replacement\": true,\n  \"displayRoll\": true,\n"
            "  \"results\": [";
    return head;
  }
  std::string Tail(std::uint64_t rows) const override {
    return rows == 0 ? "]\n}\n" : "\n  ]\n}\n";
  }
  std::string_view Extension() const override { return ".json"; }

  static void PutName(std::string_view name, PutAt at) {
    PutJsonEscaped(name, at);
  }
  // A translation as a result's description: Foundry shows it as HTML.
  static void PutDescription(std::string_view translation, PutAt at) {
    PutHtmlEscaped(translation,
                   [&at](std::string_view run) { PutJsonEscaped(run, at); });
  }
  static std::string Description(std::string_view translation) {
    std::string description(6 * translation.size() + kPlainPadding, '\0');
    char* to = description.data();
    PutDescription(translation, PutAt{to});
    description.resize(static_cast<std::size_t>(to - description.data()));
    return description;
  }

  TextPlan name_plan_;
  TextPlan plan_;
  std::string fixed_;  // the race's fixed translation as a description
  // What a line of the name alone ends in: the fixed translation's part.
  PaddedText line_end_;
  // What stands before a result's range in TakeRows's lines, and what
  // ends each one before its newline.
  std::string range_;
  std::string result_end_;
};

}  // namespace

std::unique_ptr<NameTable> FoundryNameTable(NameTableTitle title,
                                            std::optional<std::uint64_t> rows,
                                            OutputBuffer* out) {
  return std::make_unique<FoundryNames>(std::move(title), rows, out);
}

}  // namespace quillmarch::cli
