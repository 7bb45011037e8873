// Line reading of pass two.
#include "driver/body_reader.h"

#include <cstring>

#include "deffile/ascii.h"
#include "deffile/conditional_filter.h"

namespace mrnx::driver {

bool BodyReader::nextTakenLine() {
  while (reader_.readLine(line_, sizeof line_) > 0) {
    if (char* end = std::strchr(line_, '\n')) *end = '\0';
    count_ = deffile::tokenizeLine(tokens_, line_);
    if (count_ == 0) continue;
    if (!deffile::filterConditional(tokens_, &count_, symbols_)) continue;
    if (count_ == 0) continue;
    return true;
  }
  count_ = 0;
  return false;
}

bool BodyReader::findCommandLine(std::string_view keyword) {
  while (nextTakenLine()) {
    if (deffile::equalsIgnoreCase(tokens_[0], keyword)) return true;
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
