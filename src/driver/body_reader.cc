// Line reading of pass two.
#include "driver/body_reader.h"

#include "deffile/conditional_filter.h"

namespace mrnx::driver {

bool BodyReader::nextTakenLine() {
  for (std::size_t n; (n = reader_.readLine(line_, sizeof line_)) > 0;) {
    if (line_[n - 1] == '\n') line_[n - 1] = '\0';
    count_ = deffile::tokenizeLine(tokens_, line_);
    if (count_ == 0) continue;
    if (!deffile::filterConditional(tokens_, &count_, symbols_)) continue;
    if (count_ == 0) continue;
    return true;
  }
  count_ = 0;
  return false;
}

bool BodyReader::findCommandLine(deffile::Command command) {
  while (nextTakenLine()) {
    if (deffile::classifyCommand(tokens_[0]) == command) return true;
  }
  return false;
}

bool BodyReader::nextBodyLine() {
  while (nextTakenLine()) {
    if (tokens_[0][0] != ';') return true;
  }
  return false;
}

}  // namespace mrnx::driver
