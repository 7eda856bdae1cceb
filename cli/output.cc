#include "cli/output.h"

#include <cerrno>
#include <nlohmann/json.hpp>
#include <string>

namespace quillmarch::cli {

void OutputBuffer::AppendSlow(std::string_view s) {
  Drain();
  if (s.size() >= kCapacity) {
    Write(s.data(), s.size());
    return;
  }
  std::memcpy(data_.get(), s.data(), s.size());
  size_ = s.size();
}

void OutputBuffer::Drain() {
  Write(data_.get(), size_);
  size_ = 0;
}

void OutputBuffer::Write(const char* data, std::size_t size) {
  if (error_ != 0 || size == 0) return;
  errno = 0;
  if (std::fwrite(data, 1, size, out_) != size) error_ = errno ? errno : EIO;
}

bool OutputBuffer::Flush() {
  Drain();
  if (error_ == 0) {
    errno = 0;
    if (std::fflush(out_) != 0 || std::ferror(out_)) {
      error_ = errno ? errno : EIO;
    }
  }
  return error_ == 0;
}

void AppendName(OutputBuffer& out, Format format, const RaceInfo& race,
                const GeneratedName& name) {
  switch (format) {
    case Format::kText:
      out.Append(name.name);
      out.Append(": (Translation - ");
      out.Append(name.translation);
      out.Append(").\n");
      return;
    case Format::kName:
      out.Append(name.name);
      out.Put('\n');
      return;
    case Format::kTsv:
      out.Append(name.name);
      out.Put('\t');
      out.Append(name.translation);
      out.Put('\n');
      return;
    case Format::kJson: {
      const nlohmann::ordered_json line = {
          {"race", race.id},
          {"name", name.name},
          {"translation", name.translation},
      };
      out.Append(line.dump());
      out.Put('\n');
      return;
    }
  }
}

}  // namespace quillmarch::cli
