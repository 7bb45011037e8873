// The field types of a FORMAT line: what one field of a packed record holds and how many
// bytes it takes. Used by formatted bodies and by the one-pass route.
#ifndef MRNX_DRIVER_FIELD_TYPE_H_
#define MRNX_DRIVER_FIELD_TYPE_H_

#include <cstdint>
#include <string_view>

#include "deffile/ascii.h"

namespace mrnx::driver {

enum class FieldType : std::uint16_t { kLong = 0, kInt = 1, kChar = 2, kIgnore = 3 };

// The type a FORMAT field token names, in any case; false for any other token.
constexpr bool fieldTypeFromKeyword(std::string_view keyword, FieldType* type) {
  constexpr struct {
    std::string_view keyword;
    FieldType type;
  } kFieldTypes[] = {{"CHAR", FieldType::kChar},
                     {"INT", FieldType::kInt},
                     {"LONG", FieldType::kLong},
                     {"IGNORE", FieldType::kIgnore}};
  for (const auto& field : kFieldTypes) {
    if (deffile::spellsKeyword(keyword, field.keyword)) {
      *type = field.type;
      return true;
    }
  }
  return false;
}

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_FIELD_TYPE_H_
