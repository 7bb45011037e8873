// DOS text-mode translation of a whole file held in memory.
#include "deffile/text_mode.h"

#include <algorithm>
#include <cstring>

namespace mrnx::deffile {

void applyTextMode(std::string* bytes) {
  std::size_t end = bytes->find(kEndOfFileByte);
  if (end != std::string::npos) bytes->resize(end);
  // Most files hold no carriage return at all: one library search tells, and leaves them be.
  const void* first = std::memchr(bytes->data(), '\r', bytes->size());
  if (first == nullptr) return;
  const auto from = bytes->begin() + (static_cast<const char*>(first) - bytes->data());
  bytes->erase(std::remove(from, bytes->end(), '\r'), bytes->end());
}

std::string toTextMode(std::string_view raw) {
  std::string text(raw);
  applyTextMode(&text);
  return text;
}

}  // namespace mrnx::deffile
