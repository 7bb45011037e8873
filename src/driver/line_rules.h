// The rules a data line of a definition file meets in pass one: how many tokens each command
// takes and which subentry kinds it may stand in. Pass one checks every line with them; the
// one-pass route applies the same rules to the lines it compiles.
#ifndef MRNX_DRIVER_LINE_RULES_H_
#define MRNX_DRIVER_LINE_RULES_H_

#include "deffile/commands.h"
#include "driver/subentry_type.h"

namespace mrnx::driver {

// Whether a data line of `command` may have `count` tokens, the command included.
constexpr bool countFits(deffile::Command command, int count) {
  using deffile::Command;
  switch (command) {
    case Command::kString:
    case Command::kStrfile: return count == 2;
    case Command::kDb:
    case Command::kDw:
    case Command::kDd:
    case Command::kDdu: return count >= 2;
    case Command::kDefine: return count == 3;
    default: return true;  // FORMAT and DATA take any number of tokens
  }
}

// Whether a data line of `command` may stand in a subentry of `type`.
constexpr bool allows(deffile::Command command, SubentryType type) {
  using deffile::Command;
  switch (command) {
    case Command::kString:
    case Command::kStrfile: return holdsStrings(type);
    case Command::kDb:
    case Command::kDw:
    case Command::kDd:
    case Command::kDdu: return holdsRawData(type);
    default: return holdsRecords(type);
  }
}

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_LINE_RULES_H_
