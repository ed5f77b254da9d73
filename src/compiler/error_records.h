#pragma once

#include <cstdint>
#include <string_view>

#include "language/compiler_state.h"

namespace zepbc::compiler {

// Where a column range in a source line is: byte columns, the end one past the last byte.
struct ColumnSpan {
  std::int32_t start = 0;
  std::int32_t end = 0;
};

// One error the listing holds, with what a tool needs to place it in the text. The records
// follow the listing's own rule: one per source line in pass 1, every label error in pass 2.
struct ErrorRecord {
  std::int32_t sourceLine = 0;  // 1-based; 0 for a structure still open at the program's end
  ColumnSpan token;             // the token where parsing stopped (empty at the line's end)
  std::string_view message;     // as listed, without the line prefix and the line break
  language::CompilePass pass = language::CompilePass::kPass1;
};

// Receives the error records of a pass, beside (or instead of) the listing.
class ErrorRecordSink {
 public:
  virtual void Add(const ErrorRecord& record) = 0;

 protected:
  ~ErrorRecordSink() = default;
};

}  // namespace zepbc::compiler
