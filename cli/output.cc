/*
 * Turns generated names into records of text, bare names, tab-separated values, JSON or CSV, and
 * buffers the bytes on their way to a C stream. Names given one at a time pass through a single
 * switch on the format, while a batch layout describes the same lines as fixed pieces around the
 * name and translation, so the two must be changed together. The first write error sticks and
 * later bytes are dropped without a sign, so a caller learns of a failure from the flush that has
 * to come last.
 */
#include "cli/output.h"

#include <cerrno>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "cli/csv_records.h"
#include "cli/sheet_writers.h"

namespace quillmarch::cli {

// Drains first so that the bytes already held go out ahead of `s`, whichever way `s` then takes.
void OutputBuffer::AppendSlow(std::string_view s) {
  Drain();
  // A large block goes out as it is, without a copy.
  if (s.size() >= kCapacity / 2) {
    Write(s.data(), s.size());
    return;
  }
  // The buffer is empty here and `s` is under half of kCapacity, so it fits with room left for
  // later pieces.
  std::memcpy(data_.get(), s.data(), s.size());
  size_ = s.size();
}

void OutputBuffer::Drain() {
  Write(data_.get(), size_);
  // Emptied even when the write failed, so appending can go on after an error.
  size_ = 0;
}

void OutputBuffer::Write(const char* data, std::size_t size) {
  if (error_ != 0 || size == 0) return;
  // Cleared so that a value left by an earlier call is not taken for the cause; a short write that
  // sets no errno counts as EIO.
  errno = 0;
  if (std::fwrite(data, 1, size, out_) != size) error_ = errno ? errno : EIO;
}

bool OutputBuffer::Flush() {
  Drain();
  if (error_ == 0) {
    errno = 0;
    // A successful fflush does not clear the stream's error flag, so ferror also catches a failure
    // from before this call.
    if (std::fflush(out_) != 0 || std::ferror(out_)) {
      error_ = errno ? errno : EIO;
    }
  }
  return error_ == 0;
}

namespace {

void AppendNumber(OutputBuffer& out, int n) {
  // Room for the longest 32-bit int, the 11 characters of -2147483648; to_chars adds no
  // terminating null, hence the length from result.ptr.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.Append(
      std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

// " [d20 20, d100 3]"
void AppendLabelledRolls(OutputBuffer& out, std::span<const DieRoll> rolls) {
  out.Append(" [");
  for (std::size_t i = 0; i < rolls.size(); ++i) {
    if (i > 0) out.Append(", ");
    out.Put('d');
    AppendNumber(out, rolls[i].die);
    out.Put(' ');
    AppendNumber(out, rolls[i].roll);
  }
  out.Put(']');
}

// Without `rolls`, the line shows no rolls.
void AppendLine(OutputBuffer& out, Format format, std::string_view race_id,
                const GeneratedName& name,
                const std::span<const DieRoll>* rolls) {
  switch (format) {
    case Format::kText:
      out.Append(name.name);
      out.Append(": (Translation - ");
      out.Append(name.translation);
      out.Append(").");
      if (rolls) AppendLabelledRolls(out, *rolls);
      out.Put('\n');
      return;
    case Format::kName:
      out.Append(name.name);
      if (rolls) AppendLabelledRolls(out, *rolls);
      out.Put('\n');
      return;
    case Format::kTsv:
      out.Append(name.name);
      out.Put('\t');
      out.Append(name.translation);
      // Rolls of 20 on a d20 and 3 on a d100 become a last column "20,3", without the dice.
      if (rolls) {
        out.Put('\t');
        for (std::size_t i = 0; i < rolls->size(); ++i) {
          if (i > 0) out.Put(',');
          AppendNumber(out, (*rolls)[i].roll);
        }
      }
      out.Put('\n');
      return;
    case Format::kJson: {
      // The ordered type keeps the keys as inserted, with "rolls" last; the plain json type would
      // sort them.
      nlohmann::ordered_json line = {
          {"race", race_id},
          {"name", name.name},
          {"translation", name.translation},
      };
      if (rolls) {
        nlohmann::ordered_json& list = line["rolls"] =
            nlohmann::ordered_json::array();
        for (const DieRoll& roll : *rolls) {
          list.push_back({{"die", roll.die}, {"roll", roll.roll}});
        }
      }
      out.Append(line.dump());
      out.Put('\n');
      return;
    }
    case Format::kCsv: {
      // Rolls joined by commas as one field, such as "20,3"; stays empty without rolls.
      std::string tabbed;
      if (rolls) {
        for (std::size_t i = 0; i < rolls->size(); ++i) {
          if (i > 0) tabbed += ',';
          tabbed += std::to_string((*rolls)[i].roll);
        }
      }
      CsvRows(out, race_id, rolls != nullptr)
          .Take({.name = name.name,
                 .translation = name.translation,
                 .rolls = tabbed});
      return;
    }
    case Format::kFoundry:
    case Format::kObsidian:
    case Format::kHtml:
      break;
  }
  // Reached by the three table formats, which have no form for a single name.
  throw std::invalid_argument("a table format has no lines of names");
}

}  // namespace

BatchLayout::BatchLayout(Format format, std::string_view race_id,
                         bool show_rolls) {
  switch (format) {
    case Format::kText:
      layout_ = {.translation = true,
                 .between = ": (Translation - ",
                 .after = ").",
                 .rolls = show_rolls ? RollList::kLabelled : RollList::kNone};
      return;
    case Format::kName:
      layout_ = {.rolls = show_rolls ? RollList::kLabelled : RollList::kNone};
      return;
    case Format::kTsv:
      layout_ = {.translation = true,
                 .between = "\t",
                 .rolls = show_rolls ? RollList::kTabbed : RollList::kNone};
      return;
    case Format::kJson:
      // The race's id as the JSON writer quotes it, once for the batch.
      json_start_ = "{\"race\":" + nlohmann::json(std::string(race_id)).dump() +
                    ",\"name\":\"";
      layout_ = {.start = json_start_,
                 .translation = true,
                 .between = "\",\"translation\":\"",
                 .after = "\"",
                 .rolls = show_rolls ? RollList::kJson : RollList::kNone,
                 .end = "}",
                 .json_escaped = true};
      return;
    case Format::kCsv:
    case Format::kFoundry:
    case Format::kObsidian:
    case Format::kHtml:
      break;
  }
  // CSV ends here too, though AppendLine can write it name by name.
  throw std::invalid_argument("the format has no batch layout");
}

// Goes out once, before the first name, with `rolls` matching the AppendName overload used after
// it, or the columns would not line up with the rows.
void AppendHeader(OutputBuffer& out, Format format, bool rolls) {
  if (format != Format::kCsv) return;
  out.Append(rolls ? "race,name,translation,rolls\r\n"
                   : "race,name,translation\r\n");
}

void AppendName(OutputBuffer& out, Format format, std::string_view race_id,
                const GeneratedName& name) {
  AppendLine(out, format, race_id, name, nullptr);
}

void AppendName(OutputBuffer& out, Format format, std::string_view race_id,
                const GeneratedName& name, std::span<const DieRoll> rolls) {
  // A pointer to the span, so an empty list still counts as rolls shown: text ends in " []",
  // unlike the null of the other overload.
  AppendLine(out, format, race_id, name, &rolls);
}

}  // namespace quillmarch::cli
