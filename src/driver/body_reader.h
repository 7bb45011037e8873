// BodyReader: pass two's reading of the definition file. Pass two re-reads the file from its
// first line in step with pass one's skeleton: forward to the next ENTRY or SUBENTRY line,
// then through a subentry's body line by line. Each line is tokenized and put through the
// IF/IFNOT filter; lines left without tokens are passed over.
#ifndef MRNX_DRIVER_BODY_READER_H_
#define MRNX_DRIVER_BODY_READER_H_

#include <string_view>

#include "deffile/commands.h"
#include "deffile/line_reader.h"
#include "deffile/symbols.h"
#include "deffile/tokenizer.h"

namespace mrnx::driver {

class BodyReader {
 public:
  BodyReader(std::string_view text, const deffile::SymbolList& symbols)
      : reader_(text), symbols_(symbols) {}

  // Reads forward to the next line whose first token is the keyword of `command` (any case),
  // passing over every other line. False at the end of the file.
  [[nodiscard]] bool findCommandLine(deffile::Command command);

  // Reads forward to the next body line that is not a comment. False at the end of the file.
  [[nodiscard]] bool nextBodyLine();

  // The command of the line last found, and its tokens.
  deffile::Command command() const { return deffile::classifyCommand(tokens_[0]); }
  int count() const { return count_; }
  char** tokens() { return tokens_; }
  const char* token(int i) const { return tokens_[i]; }

 private:
  bool nextTakenLine();

  deffile::LineReader reader_;
  const deffile::SymbolList& symbols_;
  char line_[deffile::kLineBufferSize];
  char* tokens_[deffile::kMaxTokens];
  int count_ = 0;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BODY_READER_H_
