// Every fault a game master is likely to write gets one line that says
// where it is and what to change. Each case is a small race file, a good
// one with one thing broken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "quillmarch/race.h"
#include "quillmarch/race_files.h"

namespace quillmarch {
namespace {

// A good race, the base of the broken ones: line 6 is the pieces of the
// second shape, line 9 the table's die, line 10 its rows.
constexpr std::string_view kGood =
    "title = \"Probe\"\n"               // 1
    "pattern_die = 4\n"                 // 2
    "[[shapes]]\n"                      // 3
    "rolls = \"1-2\"\n"                 // 4
    "pieces = [ { table = \"a\" } ]\n"  // 5
    "[[shapes]]\nrolls = \"3-4\"\n"     // 6, 7
    "pieces = [ { table = \"a\" }, { table = \"a\", join = \"continue\" } ]\n"
    "[tables.a]\n"                                        // 9
    "die = 2\n"                                           // 10
    "rows = [ [1, \"x\", \"X\"], [2, \"y\", \"Y\"] ]\n";  // 11

// kGood with its first `from` replaced by `to`.
std::string Good(std::string_view from = {}, std::string_view to = {}) {
  std::string text(kGood);
  if (!from.empty()) {
    const std::size_t at = text.find(from);
    // A case whose `from` no longer occurs in kGood would otherwise test the unbroken race. The
    // throw comes while the case list is being built, and its message is the text that was not
    // found.
    if (at == std::string::npos) throw std::logic_error(std::string(from));
    text.replace(at, from.size(), to);
  }
  return text;
}

// One broken file and the error it must give. Lines and columns count from 1, and 0, 0 stands for
// a fault with no single place, such as an empty file or a missing title. The id stays "probe"
// unless the id itself is what the case breaks.
struct FaultCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters and
  // digits.
  std::string name;
  std::string text;
  int line;
  int column;
  std::string message;  // a part of it
  std::string id = "probe";
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// The plain tests below share this suite name. They do not clash with this fixture, because the
// parameterized cases are registered under the prefix "Faults/".
class LoadErrorTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LoadErrorTest, SaysWhereAndWhat) {
  const FaultCase& c = GetParam();
  const RaceFileResult result = LoadRaceText(c.text, c.id);
  // Stops the test if the text loads, since the checks after it read an error that only a failed
  // load fills in.
  ASSERT_FALSE(result) << "loaded:\n" << c.text;
  const RaceFileError& error = result.error;
  // The text comes from memory, so the file named in the error is built from the id: "probe" gives
  // "probe.toml".
  EXPECT_EQ(error.file, c.id + ".toml");
  EXPECT_EQ(error.line, c.line) << error.ToString();
  EXPECT_EQ(error.column, c.column) << error.ToString();
  // A match on part of the message lets a case name just the words that matter to it.
  EXPECT_NE(error.message.find(c.message), std::string::npos)
      << error.ToString();
  // Matters most where the file itself supplies a line break, as in an unknown key holding \n: the
  // error must show it escaped and stay on one line.
  EXPECT_EQ(error.ToString().find('\n'), std::string::npos);
}

// Builds the deeply nested cases. A count of 0 gives an empty text.
std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Gives a whole pieces line to put in place of one in kGood. The first piece is written before the
// loop, which starts at 1, so Pieces(33) adds 32 more and makes 33, one above the limit of 32.
std::string Pieces(int count) {
  std::string pieces = "pieces = [ { table = \"a\" }";
  for (int i = 1; i < count; ++i) pieces += ", { table = \"a\" }";
  return pieces + " ]";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LoadErrorTest,
    ::testing::Values(
        // The file as a whole.
        FaultCase{"UnclosedQuote", Good("title = \"Probe\"", "title = \"Probe"),
                  1, 15,
                  "this is not TOML: a text in quotes has no closing quote"},
        FaultCase{"BareWord", Good("title = \"Probe\"", "title = Probe"), 1, 9,
                  "this is not TOML: a value must be a number"},
        FaultCase{"KeyTwice", Good("die = 2", "die = 2\ndie = 3"), 11, 7,
                  "this is not TOML: \"die\" is written twice"},
        FaultCase{"MissingComma", Good("\"X\"], [2", "\"X\"] [2"), 11, 24,
                  "this is not TOML: error while parsing array: expected comma "
                  "or closing ']'"},
        FaultCase{"RangeWithoutQuotes", Good("[2, \"y\"", "[2-2, \"y\""), 11,
                  26, "write a range of rolls in quotes: \"2-2\""},
        FaultCase{"RangeWithBlanksWithoutQuotes",
                  Good("[2, \"y\"", "[ 2 - 2 , \"y\""), 11, 27,
                  "write a range of rolls in quotes: \"2-2\""},
        FaultCase{"ShapeRangeWithoutQuotes", Good("\"3-4\"", "3-4 # the rest"),
                  7, 9, "write a range of rolls in quotes: \"3-4\""},
        FaultCase{"DieRangeIsNoRollsSlip", Good("die = 2", "die = 1-2"), 10, 8,
                  "this is not TOML: error while parsing date"},
        FaultCase{"ControlCharacterInQuotes",
                  Good("\"Probe\"",
                       "\"Pro\x01"
                       "be\""),
                  1, 13,
                  "a text in quotes holds the control character \\x01 here"},
        // Nesting deep enough to overflow toml++'s stack, refused before it
        // reads the file.
        FaultCase{"DeepDottedKey", Repeated("a.", 40000) + "a = 1\n", 1, 32,
                  "nest at most 16 levels deep"},
        FaultCase{"DeepTableHeader", "[" + Repeated("a.", 40000) + "a]\n", 1,
                  33, "nest at most 16 levels deep"},
        FaultCase{"DeepList", "a = " + Repeated("[", 40000) + "\n", 1, 20,
                  "nest at most 16 levels deep"},
        FaultCase{
            "DeepInlineTables",
            "[tables.a]\nrows = [\n  " + Repeated("{ b.c = [", 5000) + "\n", 3,
            30, "nest at most 16 levels deep"},
        FaultCase{"NotUtf8",
                  Good("\"Probe\"",
                       "\"Pr\xe9"
                       "be\""),
                  1, 12, "the file is not UTF-8 text: the byte 0xE9"},
        FaultCase{"Empty", "", 0, 0, "the file is empty"},
        FaultCase{"Blank", " \n\t\n", 0, 0, "the file is empty"},
        FaultCase{"OnlyComments", "# a race, one day\n", 0, 0,
                  "the file holds no race"},
        FaultCase{"TooLarge", std::string(kMaxRaceFileBytes + 1, '#'), 0, 0,
                  "a race file may be at most 1048576 bytes"},
        FaultCase{"BadId", Good(), 0, 0,
                  "the race id \"Sea_Elf\" is not allowed", "Sea_Elf"},
        // Keys.
        FaultCase{"UnknownKey", Good("die = 2", "dice = 2"), 10, 1,
                  "unknown key \"dice\" in table \"a\"; did you mean \"die\"?"},
        FaultCase{"MisspeltRaceKey", Good("pattern_die", "patern_die"), 2, 1,
                  "did you mean \"pattern_die\"?"},
        FaultCase{"FarFromAnyKey", Good("title", "colour = 1\ntitle"), 1, 1,
                  "unknown key \"colour\" in the race; it could be \"title\", "
                  "\"pattern_die\", \"translation\", \"shapes\" or \"tables\""},
        FaultCase{"UnknownPieceKey",
                  Good("join = \"continue\"", "jion = \"continue\""), 8, 44,
                  "unknown key \"jion\" in shape 2, piece 2; did you mean "
                  "\"join\"?"},
        FaultCase{"LineBreakInAnUnknownKey",
                  Good("title", "\"colour\\nname\" = 1\ntitle"), 1, 1,
                  "unknown key \"colour\\nname\" in the race"},
        FaultCase{"BidiControlInAnUnknownKey",
                  Good("title", "\"colour\u202E\" = 1\ntitle"), 1, 1,
                  "unknown key \"colour\\u202E\" in the race"},
        FaultCase{"NoTitle", Good("title = \"Probe\"\n"), 0, 0,
                  "the race has no title"},
        FaultCase{"EmptyTitle", Good("\"Probe\"", "\"\""), 1, 9,
                  "title is empty"},
        FaultCase{"WrongType", Good("die = 2", "die = \"2\""), 10, 7,
                  "die must be a whole number (die = 20), not a text"},
        // Tables.
        FaultCase{"NoTables", "title = \"Probe\"\n[[shapes]]\npieces = []\n", 0,
                  0, "the race has no tables"},
        FaultCase{"NoSuchTable", Good("{ table = \"a\" }", "{ table = \"b\" }"),
                  5, 22, "shape 1, piece 1: there is no table \"b\""},
        FaultCase{"DieZero", Good("die = 2", "die = 0"), 10, 7,
                  "a die has 1 to 1000 sides, not 0"},
        FaultCase{"DieTooLarge", Good("die = 2", "die = 1001"), 10, 7,
                  "a die has 1 to 1000 sides, not 1001"},
        FaultCase{"PatternDieZero", Good("pattern_die = 4", "pattern_die = 0"),
                  2, 15, "a die has 1 to 1000 sides, not 0"},
        FaultCase{"PatternDieFarPastAnInt",
                  Good("pattern_die = 4", "pattern_die = 5000000000"), 2, 15,
                  "a die has 1 to 1000 sides, not 5000000000"},
        FaultCase{
            "TableWithoutThatName",
            Good("{ table = \"a\" }", "{ table = \"zzzzzz\" }") +
                "[tables.\"fire and ice\"]\ndie = 1\nrows = [ [1, \"z\"] ]\n",
            5, 22,
            "there is no table \"zzzzzz\"; it could be \"a\" or \"fire and "
            "ice\""},
        FaultCase{"RowOffTheDie", Good("[2, \"y\"", "[\"2-3\", \"y\""), 11, 25,
                  "table \"a\", row 2 (\"y\"): its rolls 2-3 are not all on "
                  "the d2, which rolls 1 to 2"},
        FaultCase{"RowBelowOne", Good("[1, \"x\"", "[0, \"x\""), 11, 10,
                  "its roll 0 is not on the d2"},
        FaultCase{"RowBackwards", Good("[2, \"y\"", "[\"2-1\", \"y\""), 11, 25,
                  "its rolls 2-1 run backwards; write them \"1-2\""},
        FaultCase{"BadRolls", Good("[2, \"y\"", "[\"two\", \"y\""), 11, 26,
                  "must be one roll, like 12, or a range of rolls in quotes"},
        FaultCase{"RollNoRowCovers", Good("[2, \"y\"", "[1, \"y\""), 10, 7,
                  "table \"a\": the roll 2 of the d2 gives no row"},
        FaultCase{"NoRows",
                  Good("rows = [ [1, \"x\", \"X\"], [2, \"y\", \"Y\"] ]",
                       "rows = []"),
                  11, 8, "table \"a\" has no rows"},
        FaultCase{"RowNotAList", Good("[1, \"x\", \"X\"]", "\"x\""), 11, 10,
                  "table \"a\", row 1 must be [rolls, \"text\", \"meaning\"]"},
        FaultCase{"EmptyText", Good("\"y\", \"Y\"", "\"\", \"Y\""), 11, 29,
                  "the text of table \"a\", row 2 is empty"},
        FaultCase{"LineBreakInText", Good("\"y\", \"Y\"", "\"y\\n\", \"Y\""),
                  11, 29, "holds a tab, a line break"},
        FaultCase{
            "TextTooLong",
            Good("\"y\", \"Y\"",
                 "\"" + std::string(kMaxTextBytes + 1, 'y') + "\", \"Y\""),
            11, 29, "is 101 bytes long; it may be at most 100"},
        // Shapes.
        FaultCase{"NoShapes", Good("[[shapes]]", "[[shape]]"), 3, 3,
                  "unknown key \"shape\" in the race; did you mean "
                  "\"shapes\"?"},
        FaultCase{"ShapesGap", Good("\"3-4\"", "\"4-4\""), 7, 9,
                  "shape 2: its rolls must start at 3, right after shape 1's, "
                  "not at 4"},
        FaultCase{"ShapesOverlap", Good("\"3-4\"", "\"2-4\""), 7, 9,
                  "its rolls must start at 3"},
        FaultCase{"ShapesEndEarly", Good("\"3-4\"", "3"), 6, 1,
                  "the shapes' rolls end at 3, but the pattern die is a d4: "
                  "the pattern roll 4 gives no shape"},
        FaultCase{"ShapesPastTheDie", Good("\"3-4\"", "\"3-5\""), 7, 9,
                  "shape 2: its rolls 3-5 go past the pattern die, a d4"},
        FaultCase{"ShapesWithoutPatternDie", Good("pattern_die = 4\n"), 5, 1,
                  "the race has 2 shapes but no pattern_die"},
        FaultCase{"ShapeWithoutRolls", Good("rolls = \"1-2\"\n"), 3, 1,
                  "shape 1 has no rolls"},
        FaultCase{"NoShapesInTheList",
                  "title = \"Probe\"\nshapes = []\n" +
                      Good().substr(Good().find("[tables.a]")),
                  2, 10, "the race has no shapes: add one under [[shapes]]"},
        FaultCase{"RollsWithoutPatternDie",
                  "title = \"Probe\"\n[[shapes]]\nrolls = \"1-2\"\n"
                  "pieces = [ { table = \"a\" } ]\n" +
                      Good().substr(Good().find("[tables.a]")),
                  3, 9,
                  "shape 1 has rolls, but the race has no pattern_die to roll"},
        FaultCase{"ShapeTooLong",
                  Good("pieces = [ { table = \"a\" } ]", Pieces(33)), 5, 10,
                  "shape 1 has 33 pieces; a shape may have at most 32"},
        FaultCase{"NoPieces",
                  Good("pieces = [ { table = \"a\" } ]", "pieces = []"), 5, 10,
                  "shape 1 has no pieces"},
        FaultCase{"FirstPieceContinues",
                  Good("{ table = \"a\" } ]",
                       "{ table = \"a\", join = \"continue\" } ]"),
                  5, 34,
                  "shape 1, piece 1 starts the name, so its join must "
                  "be \"word\""},
        FaultCase{"UnknownJoin", Good("\"continue\"", "\"contine\""), 8, 51,
                  "join must be \"word\", \"continue\" or \"epithet\", not "
                  "\"contine\""},
        FaultCase{"GlossedWithoutMeaning", Good("\"y\", \"Y\"", "\"y\""), 5, 12,
                  "shape 1, piece 1 is glossed, but table \"a\" gives \"y\" "
                  "without a meaning"},
        FaultCase{
            "GlossedWithFixedTranslation",
            Good("join = \"continue\"", "join = \"continue\", gloss = true")
                .replace(0, 0, "translation = \"Nothing.\"\n"),
            9, 71, "is glossed, but the race has a fixed translation"},
        // Re-draw rules.
        FaultCase{"DiffersFromLaterPiece",
                  Good("join = \"continue\"",
                       "join = \"continue\", differs_from = 2"),
                  8, 78,
                  "shape 2, piece 2 can differ only from piece 1, the "
                  "one before it, not 2"},
        FaultCase{"DiffersFromUnknownLabel",
                  Good("join = \"continue\"",
                       "join = \"continue\", differs_from = \"given name\""),
                  8, 78, "no piece before it is labelled \"given name\""},
        FaultCase{"DiffersFromSingleText",
                  Good("rows = [ [1, \"x\", \"X\"], [2, \"y\", \"Y\"] ]",
                       "rows = [ [\"1-2\", \"x\", \"X\"] ]")
                      .replace(Good().find("join = \"continue\""), 17,
                               "join = \"continue\", differs_from = 1"),
                  8, 29,
                  "shape 2, piece 2 must differ from piece 1, but table \"a\" "
                  "gives only the one text \"x\", so it would be rolled again "
                  "for ever"},
        FaultCase{"DiffersFromEveryText",
                  Good("pieces = [ { table = \"a\" }, { table = \"a\", join = "
                       "\"continue\" } ]",
                       "pieces = [ { table = \"a\" }, { table = \"a\" }, "
                       "{ table = \"a\", differs_from = [1, 2] } ]"),
                  8, 46,
                  "shape 2, piece 3 must differ from pieces 1 and 2, but table "
                  "\"a\" gives only 2 different texts, which pieces 1 and 2 "
                  "can take between them"}),
    [](const auto& c) { return c.param.name; });

// 16 levels (the key and 15 lists) are as deep as a file may nest; one more
// is refused before toml++ reads it.
TEST(LoadErrorTest, NestingUpToTheLimitIsLeftToTheRest) {
  // The key and 15 lists make exactly 16 levels. The text is still no race, so the complaint about
  // the unknown key "a" proves that it got past the depth check.
  const std::string fine = "a = " + Repeated("[", 15) + Repeated("]", 15);
  const RaceFileResult loaded = LoadRaceText(fine, "probe");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error.message.find("unknown key \"a\""), std::string::npos)
      << loaded.error.ToString();
  // One list more makes 17 levels, and the error must now be about depth, not about the key.
  const std::string deep = "a = " + Repeated("[", 16) + Repeated("]", 16);
  EXPECT_NE(LoadRaceText(deep, "probe").error.message.find("nest at most 16"),
            std::string::npos);
}

// Texts, titles, labels and meanings refuse what would steer a terminal,
// break a line or turn the text around, however the file writes it; the
// characters beside them are letters like any other.
TEST(LoadErrorTest, ControlCharactersBeyondAsciiAreRefused) {
  // These are mostly the ends of the refused ranges: the C1 controls U+0080 to U+009F, the line
  // and paragraph separators U+2028 and U+2029, the direction controls U+202A to U+202E and U+2066
  // to U+2069, and the lone U+FEFF. A new range needs its two ends here.
  const std::string_view refused[] = {"\u0080", "\u0085", "\u009B", "\u009F",
                                      "\u2028", "\u2029", "\u202A", "\u202E",
                                      "\u2066", "\u2069", "\uFEFF"};
  // Direct neighbours of the refused ranges: U+00A0 follows U+009F, U+2027 comes before U+2028,
  // and U+202F follows U+202E. A range drawn one too wide fails on them.
  const std::string_view allowed[] = {"\u00A0", "\u2027", "\u202F",
                                      "\u2065", "\u206A", "\uFEFE"};
  // One place for each kind of text: the title, a row's text, a row's meaning and a piece's label.
  // kGood has no label, so the last entry is the spot after the join where one can be added. Each
  // must occur in kGood, or Good throws.
  const std::string_view places[] = {"\"Probe\"", "\"x\"", "\"Y\"",
                                     "\"continue\" }"};
  for (const std::string_view place : places) {
    std::string with(place);
    // The search starts at 1 to skip the opening quote and find the closing one. For "x" that is
    // index 2, so the character goes in right after the x, inside the quotes.
    const std::size_t quote = with.find('"', 1);
    for (const std::string_view c : refused) {
      std::string text = with;
      text.insert(quote, c);
      // In the last place the insertion would land in the join word and bring up the error for an
      // unknown join. The text is rebuilt instead, with the join intact and the character at the
      // end of a new label.
      if (place.ends_with("}")) {
        text = "\"continue\", label = \"a" + std::string(c) + "\" }";
      }
      const RaceFileResult result = LoadRaceText(Good(place, text), "probe");
      // Stops at the first character that is let through, as there would be no message to check.
      ASSERT_FALSE(result) << text;
      EXPECT_NE(result.error.message.find(
                    "holds a tab, a line break or another control character"),
                std::string::npos)
          << result.error.ToString();
    }
    // The same four places and the same edits, but now the whole file must load, so the characters
    // must pass every later check as well.
    for (const std::string_view c : allowed) {
      std::string text = with;
      text.insert(quote, c);
      if (place.ends_with("}")) {
        text = "\"continue\", label = \"a" + std::string(c) + "\" }";
      }
      const RaceFileResult result = LoadRaceText(Good(place, text), "probe");
      EXPECT_TRUE(result) << text << ": " << result.error.ToString();
    }
  }
  // Written as they are, not as escapes.
  const RaceFileResult raw =
      LoadRaceText(Good("\"x\"", "\"x\xE2\x80\xAE\""), "probe");
  ASSERT_FALSE(raw);
  EXPECT_EQ(raw.error.line, 11);
}

// The broken cases mean something only if their base is good. When this test fails along with many
// of them, look at kGood first.
TEST(LoadErrorTest, TheGoodFileLoads) {
  const RaceFileResult result = LoadRaceText(kGood, "probe");
  ASSERT_TRUE(result) << result.error.ToString();
  EXPECT_EQ(CheckDescription(result.race->description()), "");
}

TEST(LoadErrorTest, ByteOrderMarkAndWindowsLineEndingsAreFine) {
  std::string windows;
  for (const char c : kGood) {
    // Puts a carriage return before each line feed, so the whole file ends its lines in CRLF.
    if (c == '\n') windows += '\r';
    windows += c;
  }
  // The first text opens with the three UTF-8 bytes of U+FEFF. That character is refused inside a
  // title or a row's text, yet has to be accepted as a mark at the very start of a file.
  for (const std::string& text :
       {"\xef\xbb\xbf" + std::string(kGood), windows}) {
    const RaceFileResult result = LoadRaceText(text, "probe");
    EXPECT_TRUE(result) << result.error.ToString();
  }
}

TEST(LoadErrorTest, RedrawThatCanBeMetLoads) {
  // Two different texts for piece 3, which need not differ from piece 2.
  const RaceFileResult result =
      LoadRaceText(Good("pieces = [ { table = \"a\" }, { table = \"a\", join = "
                        "\"continue\" } ]",
                        "pieces = [ { table = \"a\" }, { table = \"a\" }, "
                        "{ table = \"a\", differs_from = 1 } ]"),
                   "probe");
  // The table gives two texts, "x" and "y", and piece 3 avoids just the one that piece 1 took, so
  // the other is always left. With differs_from = [1, 2] pieces 1 and 2 could take both, and the
  // case DiffersFromEveryText expects that to be refused.
  EXPECT_TRUE(result) << result.error.ToString();
}

// Files on disk: the path decides the id, and what is not a readable race
// file says so.
class RaceFilePathTest : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test processes that run at the same time out of each
  // other's files. Tests within one process share the name, one after another, with TearDown
  // emptying it between them.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quillmarch-race-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code remove_all reports a failure instead of throwing, so a folder that cannot
    // be removed does not fail the test. It removes symbolic links themselves and does not follow
    // them, which the looping link below relies on.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Writes a file into the test's folder and returns its full path, ready for LoadRaceFile.
  std::filesystem::path Write(std::string_view name, std::string_view text) {
    const std::filesystem::path path = dir_ / name;
    // Binary mode keeps the bytes and the length exactly as given, which the size case depends on.
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Empty until SetUp has run.
  std::filesystem::path dir_;
};

TEST_F(RaceFilePathTest, IdIsTheFileName) {
  const RaceFileResult result = LoadRaceFile(Write("sea-elf.toml", kGood));
  ASSERT_TRUE(result) << result.error.ToString();
  EXPECT_EQ(result.race->description().id, "sea-elf");
  // The id drops the folder and the ending, while file() keeps the full path.
  EXPECT_EQ(result.race->file(), (dir_ / "sea-elf.toml").string());
}

TEST_F(RaceFilePathTest, FaultsOfThePath) {
  // The contents are good here and in the .txt file below, so the name alone is at fault.
  Write("Sea_Elf.toml", kGood);
  Write("sea-elf.txt", kGood);
  // One byte over the limit: 1048576 + 1 gives the 1048577 in the expected message.
  Write("big.toml", std::string(kMaxRaceFileBytes + 1, '#'));
  Write("broken.toml", Good("die = 2", "die = 0"));
  // The link's target is its own name, read relative to the folder it lies in, so following it
  // never reaches a file.
  std::filesystem::create_symlink("loop.toml", dir_ / "loop.toml");
  // Each error is the part that comes after the path. For broken.toml that begins with ":10:7:",
  // the line and column of the die's value; faults of the path itself have no position and go
  // straight to the message.
  const struct {
    std::string name;
    std::string error;
  } cases[] = {
      {"missing.toml", ": there is no such file"},
      {"", ": this is a folder, not a race file"},
      {"Sea_Elf.toml",
       ": the race id \"Sea_Elf\" is not allowed: an id is at most 100 "
       "lower-case letters a-z, digits and hyphens, starting with a letter "
       "or digit, like \"sea-elf\" (the id is the file's name without "
       ".toml)"},
      {"sea-elf.txt", ": a race file's name ends in .toml"},
      {"big.toml", ": the file is 1048577 bytes long"},
      {"broken.toml", ":10:7: a die has 1 to 1000 sides, not 0"},
      {"loop.toml", ": this is a loop of symbolic links, not a race file"},
  };
  for (const auto& c : cases) {
    // An empty name stands for the folder itself. Joining an empty name would add a trailing
    // separator, and the path in the error is compared exactly.
    const std::filesystem::path path = c.name.empty() ? dir_ : dir_ / c.name;
    const RaceFileResult result = LoadRaceFile(path);
    ASSERT_FALSE(result) << path;
    // For a file on disk the error names the path as it was passed in, unlike LoadRaceText, which
    // has only the id to go by.
    EXPECT_EQ(result.error.file, path.string());
    const std::string line = result.error.ToString();
    EXPECT_NE(line.find(path.string() + c.error), std::string::npos) << line;
  }
}

TEST(RaceIdTest, LowerCaseLettersDigitsAndHyphens) {
  // A digit may come first, and a single letter is enough.
  for (const std::string_view id : {"sea-elf", "a", "7th-sea", "orc2"}) {
    EXPECT_TRUE(IsRaceId(id)) << id;
  }
  // Each of these breaks one rule: empty, a capital, an underscore, a blank, a leading hyphen, a
  // dot, and a letter outside a to z.
  for (const std::string_view id :
       {"", "Sea-elf", "sea_elf", "sea elf", "-elf", "elf.toml", "ëlf"}) {
    EXPECT_FALSE(IsRaceId(id)) << id;
  }
  // Ids share the length limit of other texts, 100 bytes: exactly 100 letters pass and 101 do not.
  EXPECT_TRUE(IsRaceId(std::string(kMaxTextBytes, 'a')));
  EXPECT_FALSE(IsRaceId(std::string(kMaxTextBytes + 1, 'a')));
}

}  // namespace
}  // namespace quillmarch
