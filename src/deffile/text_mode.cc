// DOS text-mode translation of a whole file held in memory.
#include "deffile/text_mode.h"

#include <algorithm>

namespace mrnx::deffile {

void applyTextMode(std::string* bytes) {
  std::size_t end = bytes->find(kEndOfFileByte);
  if (end != std::string::npos) bytes->resize(end);
  bytes->erase(std::remove(bytes->begin(), bytes->end(), '\r'), bytes->end());
}

std::string toTextMode(std::string_view raw) {
  std::string text(raw);
  applyTextMode(&text);
  return text;
}

}  // namespace mrnx::deffile
