// A batch's lines gathered into one text, for tests that compare batches.
#ifndef QUILLMARCH_TESTS_SUPPORT_LINE_COLLECTOR_H_
#define QUILLMARCH_TESTS_SUPPORT_LINE_COLLECTOR_H_

#include <string>
#include <string_view>

#include "quillmarch/name_lines.h"

namespace quillmarch::testing {

class LineCollector : public LineSink {
 public:
  bool Write(std::string_view block) override {
    text += block;
    return true;
  }
  std::string text;
};

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_LINE_COLLECTOR_H_
