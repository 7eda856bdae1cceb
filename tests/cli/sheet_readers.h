// Readers of the sheet formats, as the tools that take them read them: an
// RFC 4180 CSV reader, Foundry VTT RollTable documents, the Markdown rows
// of Dice Roller lookup tables and the rows of the HTML page. Each checks
// the format's rules as it reads and reports a slip as a test failure.
#ifndef QUILLMARCH_TESTS_CLI_SHEET_READERS_H_
#define QUILLMARCH_TESTS_CLI_SHEET_READERS_H_

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmarch::cli::readers {

// One span of rolls of a row as a format writes it; from and to are 0 for
// a row that no roll reaches.
struct ReadRow {
  // The document's name in Foundry rows; in Obsidian and HTML rows, the title the caller expected
  // at that place.
  std::string table;
  int from = 0;
  // Inclusive, so a row for the single roll 4 has from 4 and to 4.
  int to = 0;
  std::string text;
  std::string meaning;
};

// Failures are not fatal here: text that does not begin with a number in range comes back as 0,
// and "12a" as 12, with the test marked failed but still running.
inline int Number(std::string_view text) {
  int value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit and reports no error for it, so the
  // end must be compared too; otherwise "12a" would pass as 12.
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size())
      << "not a number: '" << text << "'";
  return value;
}

// "12" or "12-15".
inline std::pair<int, int> Span(std::string_view text) {
  // "12-15" splits at index 2 into 12 and 15. A leading dash leaves an empty first part, which
  // Number reports.
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return {Number(text), Number(text)};
  return {Number(text.substr(0, dash)), Number(text.substr(dash + 1))};
}

// --- CSV ---------------------------------------------------------------------

// RFC 4180 records: fields in double quotes may hold commas, quotes
// (doubled), CR and LF; every record ends in CRLF.
inline std::vector<std::vector<std::string>> ReadCsv(std::string_view text) {
  // There is one open record from the start, and each CRLF opens the next. Well-formed text
  // therefore ends with an empty record, which is dropped before the return.
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false;
  // Stays set after the closing quote until the field ends, so that text such as "a"b can be told
  // from a plain field.
  bool was_quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Inside quotes a comma, CR or LF is plain text; a quote is the one character with a meaning.
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        // A doubled quote stands for one, and the second is stepped over so that it does not close
        // the field.
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      EXPECT_TRUE(field.empty() && !was_quoted) << "a quote inside a field";
      quoted = was_quoted = true;
    } else if (c == ',') {
      records.back().push_back(field);
      field.clear();
      was_quoted = false;
    } else if (c == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "CR alone";
      // Steps over the LF of the pair, which would otherwise reach the last branch and be reported
      // as a bare LF.
      ++i;
      records.back().push_back(field);
      field.clear();
      was_quoted = false;
      records.emplace_back();
    } else {
      EXPECT_NE(c, '\n') << "a record ended in LF without CR";
      EXPECT_FALSE(was_quoted) << "text after a closing quote";
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "an open quote at the end";
  // Text "a,b" without its CRLF leaves "b" in field and {"a"} in the record, and fails here. Empty
  // text passes and gives no records.
  EXPECT_TRUE(field.empty() && records.back().empty())
      << "the last record does not end in CRLF";
  records.pop_back();
  return records;
}

// --- Foundry -----------------------------------------------------------------

// `html` with its character references undone; markup in it is a
// failure.
inline std::string Unescaped(std::string_view html) {
  // The complete list of references accepted; any other one is a failure, even if a browser would
  // know it.
  static const std::map<std::string_view, char> kEntities{{"&amp;", '&'},
                                                          {"&lt;", '<'},
                                                          {"&gt;", '>'},
                                                          {"&quot;", '"'},
                                                          {"&#39;", '\''}};
  std::string text;
  for (std::size_t i = 0; i < html.size(); ++i) {
    EXPECT_NE(html[i], '<') << "markup in a cell: " << html;
    EXPECT_NE(html[i], '>') << "markup in a cell: " << html;
    if (html[i] != '&') {
      text += html[i];
      continue;
    }
    const std::size_t end = html.find(';', i);
    // The key includes both the ampersand and the semicolon: for "&lt;" at 0, end is 3 and the
    // length 4.
    const auto entity = kEntities.find(html.substr(i, end - i + 1));
    EXPECT_NE(entity, kEntities.end()) << html.substr(i, 8);
    // There is no character to append for an unknown reference, so reading stops with the text so
    // far.
    if (entity == kEntities.end()) return text;
    text += entity->second;
    // The loop's own step then moves past the semicolon.
    i = end;
  }
  return text;
}

// Checks the shape of one document and that its results cover the die exactly, then returns a row
// a result. A missing key that is read with at() throws, which ends the test instead of adding a
// failure.
inline std::vector<ReadRow> ReadFoundryDocument(
    const nlohmann::json& document) {
  std::vector<ReadRow> rows;
  std::set<std::string> keys;
  // The keys are compared as a set, so an extra key fails just as a missing one does.
  for (const auto& [key, value] : document.items()) keys.insert(key);
  EXPECT_EQ(keys,
            (std::set<std::string>{"name", "description", "formula",
                                   "replacement", "displayRoll", "results"}));
  const std::string name = document.at("name").get<std::string>();
  EXPECT_TRUE(document.at("description").is_string());
  EXPECT_TRUE(document.at("replacement").is_boolean());
  EXPECT_TRUE(document.at("displayRoll").is_boolean());
  const std::string formula = document.at("formula").get<std::string>();
  EXPECT_TRUE(formula.starts_with("1d")) << formula;
  const int die = Number(std::string_view(formula).substr(2));
  // The roll the next result must begin at. For ranges 1-3 and 4-6 on 1d6 it goes 1, 4, 7, and the
  // last value must be the die plus one.
  int next = 1;
  for (const nlohmann::json& result : document.at("results")) {
    std::set<std::string> result_keys;
    for (const auto& [key, value] : result.items()) result_keys.insert(key);
    EXPECT_EQ(result_keys, (std::set<std::string>{"type", "name", "description",
                                                  "range", "weight", "drawn"}));
    EXPECT_EQ(result.at("type"), "text");
    EXPECT_EQ(result.at("drawn"), false);
    const int from = result.at("range").at(0).get<int>();
    const int to = result.at("range").at(1).get<int>();
    EXPECT_EQ(result.at("range").size(), 2u);
    EXPECT_EQ(from, next) << name << ": results in roll order, no gap";
    next = to + 1;
    // The weight must equal the number of rolls in the range: 4-6 weighs 3.
    EXPECT_EQ(result.at("weight").get<int>(), to - from + 1) << name;
    // The description is read as HTML and unescaped; the name is taken as it stands.
    rows.push_back({name, from, to, result.at("name").get<std::string>(),
                    Unescaped(result.at("description").get<std::string>())});
  }
  EXPECT_EQ(next, die + 1) << name << ": the results end at the die";
  return rows;
}

// A sheet is an array of documents, and their rows are joined in that order. Text that is no JSON
// throws in parse.
inline std::vector<ReadRow> ReadFoundrySheet(const std::string& json) {
  std::vector<ReadRow> rows;
  const nlohmann::json documents = nlohmann::json::parse(json);
  EXPECT_TRUE(documents.is_array());
  for (const nlohmann::json& document : documents) {
    for (ReadRow& row : ReadFoundryDocument(document)) rows.push_back(row);
  }
  return rows;
}

// --- Obsidian ----------------------------------------------------------------

// The cells of a Markdown table row, each with its backslash escapes
// undone; an escaped pipe is no border.
inline std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  EXPECT_TRUE(line.starts_with("| ") && line.ends_with(" |")) << line;
  // "| |" passes the check above with its borders sharing one blank, but is too short to cut four
  // characters from.
  if (line.size() < 4) return cells;
  line = line.substr(2, line.size() - 4);
  std::string cell;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Escapes are handled before borders, so the pipe of "\|" goes into the cell. A lone backslash
    // at the end is kept as text.
    if (line[i] == '\\' && i + 1 < line.size()) {
      cell += line[++i];
    } else if (line.substr(i, 3) == " | ") {
      cells.push_back(cell);
      cell.clear();
      // Together with the loop's step this passes the three characters of the border.
      i += 2;
    } else {
      EXPECT_NE(line[i], '|') << "a pipe that ends no cell: " << line;
      cell += line[i];
    }
  }
  // The closing border was cut off above, so the last cell is still open here.
  cells.push_back(cell);
  return cells;
}

// A lookup table: "| dice: 1dN | heading |", "| --- | --- |", rows of
// rolls and "text = meaning" (or "text"), a blank line and "^id". The rows
// are named after the "## Title (dN)" before them, or `first_title`.
inline std::vector<ReadRow> ReadObsidianSheet(
    const std::string& note, const std::vector<std::string>& titles) {
  std::vector<ReadRow> rows;
  std::istringstream lines(note);
  std::string line;
  std::string title;
  // Counts the tables read so far and is also the index of the title the next one must have.
  std::size_t tables = 0;
  std::set<std::string> ids;
  while (std::getline(lines, line)) {
    // For "## Dragon (d20)" the last " (d" is at 9, so six characters from 3 are taken: "Dragon".
    if (line.starts_with("## ")) title = line.substr(3, line.rfind(" (d") - 3);
    if (!line.starts_with("| dice: 1d")) continue;
    if (tables == titles.size()) {
      ADD_FAILURE() << "more tables than the race has";
      break;
    }
    // A note may have a table before any heading; then the caller's title alone names the rows.
    if (!title.empty()) {
      EXPECT_EQ(title, titles[tables]) << "the heading before the table";
    }
    const int die = Number(Cells(line)[0].substr(std::strlen("dice: 1d")));
    std::getline(lines, line);
    EXPECT_EQ(line, "| --- | --- |");
    int next = 1;
    // The blank line that ends the rows is consumed here, so the next line read must be the block
    // id.
    while (std::getline(lines, line) && !line.empty()) {
      const std::vector<std::string> cells = Cells(line);
      EXPECT_EQ(cells.size(), 2u) << line;
      // A broken row leaves next where it was, so the row after it is likely to be reported as a
      // gap too.
      if (cells.size() != 2) continue;
      const auto [from, to] = Span(cells[0]);
      EXPECT_EQ(from, next) << "rows in roll order, no gap: " << line;
      next = to + 1;
      // Split at the first " = "; a later one stays in the meaning. Without one, substr takes the
      // whole cell as text.
      const std::size_t gloss = cells[1].find(" = ");
      rows.push_back(
          {titles[tables], from, to, cells[1].substr(0, gloss),
           gloss == std::string::npos ? "" : cells[1].substr(gloss + 3)});
    }
    EXPECT_EQ(next, die + 1);
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("^")) << "no block id after the table";
    const std::string id = line.substr(1);
    EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
              std::string::npos)
        << id;
    EXPECT_TRUE(ids.insert(id).second) << id << " twice";
    ++tables;
  }
  // Too few tables fail here; too many were caught in the loop.
  EXPECT_EQ(tables, titles.size());
  return rows;
}

// --- HTML --------------------------------------------------------------------

// The text between `open`'s end and `close`, from `at` on; `at` moves past.
inline std::string Between(std::string_view page, std::string_view open,
                           std::string_view close, std::size_t& at) {
  const std::size_t start = page.find(open, at);
  // When nothing is found, `at` does not move and the empty result tells the caller to stop.
  if (start == std::string_view::npos) return {};
  // `open` is given without its ">", so "<td" also matches a tag with attributes; the content
  // begins after the next ">".
  const std::size_t begin = page.find('>', start) + 1;
  const std::size_t end = page.find(close, begin);
  at = end + close.size();
  return std::string(page.substr(begin, end - begin));
}

// Each <section class="sheet-table"> in turn: its rows' rolls ("1-2, 4"
// or "none"), text and meaning.
inline std::vector<ReadRow> ReadHtmlSheet(
    const std::string& page, const std::vector<std::string>& titles) {
  std::vector<ReadRow> rows;
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos) << "nothing to fetch";
  std::size_t at = 0;
  for (const std::string& title : titles) {
    std::size_t table_at = page.find("<section class=\"sheet-table", at);
    if (table_at == std::string::npos) {
      ADD_FAILURE() << "no table " << title;
      break;
    }
    const std::size_t end = page.find("</section>", table_at);
    // Cutting the section out keeps the searches below from running on into the next table.
    const std::string table = page.substr(table_at, end - table_at);
    at = end;
    std::size_t cell = 0;
    const std::string heading = Between(table, "<h2", "</h2>", cell);
    if (!heading.empty()) {
      EXPECT_TRUE(Unescaped(heading).starts_with(title + " (d")) << heading;
    }
    // Starting at the body leaves out the rows of the table's head.
    std::size_t row_at = table.find("<tbody>");
    while (true) {
      const std::string row = Between(table, "<tr", "</tr>", row_at);
      if (row.empty()) break;
      // The three calls below share this cursor, so their order decides which cell is which.
      std::size_t in_row = 0;
      const std::string rolls = Unescaped(Between(row, "<td", "</td>", in_row));
      const std::string text = Unescaped(Between(row, "<td", "</td>", in_row));
      const std::string meaning =
          Unescaped(Between(row, "<td", "</td>", in_row));
      if (rolls == "none") {
        rows.push_back({title, 0, 0, text, meaning});
        continue;
      }
      std::size_t start = 0;
      // "1-2, 4" gives two rows with the same text: 1 to 2 from index 0, then 4 to 4 from index 5.
      while (start < rolls.size()) {
        std::size_t comma = rolls.find(", ", start);
        if (comma == std::string::npos) comma = rolls.size();
        const auto [from, to] =
            Span(std::string_view(rolls).substr(start, comma - start));
        rows.push_back({title, from, to, text, meaning});
        start = comma + 2;
      }
    }
  }
  return rows;
}

}  // namespace quillmarch::cli::readers

#endif  // QUILLMARCH_TESTS_CLI_SHEET_READERS_H_
