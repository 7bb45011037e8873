// The field types of a FORMAT line: what one field of a packed record holds and how many
// bytes it takes. Used by formatted bodies and by the one-pass route.
#ifndef MRNX_DRIVER_FIELD_TYPE_H_
#define MRNX_DRIVER_FIELD_TYPE_H_

#include <cstdint>
#include <string_view>

#include "deffile/folded_word.h"

namespace mrnx::driver {

enum class FieldType : std::uint16_t { kLong = 0, kInt = 1, kChar = 2, kIgnore = 3 };

// The type a FORMAT field token names, in any case; false for any other token.
[[gnu::always_inline]] inline bool fieldTypeFromKeyword(std::string_view keyword, FieldType* type) {
  using deffile::capitalsWord;
  using deffile::foldedWord;
  const char* const text = keyword.data();
  FieldType found;
  switch (keyword.size()) {
    case 3:
      if (foldedWord<3>(text) != capitalsWord("INT")) return false;
      found = FieldType::kInt;
      break;
    case 4: {
      const std::uint64_t w = foldedWord<4>(text);
      if (w == capitalsWord("CHAR")) {
        found = FieldType::kChar;
      } else if (w == capitalsWord("LONG")) {
        found = FieldType::kLong;
      } else {
        return false;
      }
      break;
    }
    case 6:
      if (foldedWord<6>(text) != capitalsWord("IGNORE")) return false;
      found = FieldType::kIgnore;
      break;
    default: return false;
  }
  *type = found;
  return true;
}

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_FIELD_TYPE_H_
