// The named warnings of `mrnxtool check`: what each one is called on the command line, whether
// it is on by default, and the -W switches that turn them on, off or into errors
// (-Wname, -Wno-name, -Wall, -Werror, -Werror=name, -Wno-error=name).
#ifndef MRNX_CHECK_WARNINGS_H_
#define MRNX_CHECK_WARNINGS_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "check/diagnostic.h"

namespace mrnx::check {

enum class Warning : std::size_t {
  kNotANumber,       // a value token that is not (wholly) a number
  kOverflow,         // a value that does not fit its field
  kDuplicateDefine,  // a DEFINE name given twice in one subentry: the first wins
  kUnusedDefine,     // a DEFINE no DATA value names
  kLongIncludeLine,  // an include line of 255 characters or more, split into several strings
  kNulByte,          // a NUL byte that cuts a line or a string short
  kEmpty,            // a subentry with an empty payload, or an entry with no subentry
  kLoneSymbol,       // an IF/IFNOT symbol used once and not defined: likely a typo
  kUncompressed,     // a compressed kind compiled plain under -n (a note, off by default)
};
inline constexpr std::size_t kWarningCount = 9;

struct WarningInfo {
  std::string_view name;
  bool onByDefault;
  Severity severity;  // kWarning, or kNote for the informational one
};

const WarningInfo& warningInfo(Warning warning);

class WarningSwitches {
 public:
  WarningSwitches();

  // Takes one -W argument (the whole argument, "-W" included). False, with the reason in
  // *error, when the argument names no switch.
  [[nodiscard]] bool take(std::string_view argument, std::string* error);

  bool enabled(Warning w) const { return enabled_[index(w)]; }
  // Whether an enabled warning is reported as an error.
  bool isError(Warning w) const { return error_[index(w)]; }

 private:
  static std::size_t index(Warning w) { return static_cast<std::size_t>(w); }
  bool find(std::string_view name, Warning* warning, std::string* error) const;

  std::array<bool, kWarningCount> enabled_{};
  std::array<bool, kWarningCount> error_{};
};

}  // namespace mrnx::check

#endif  // MRNX_CHECK_WARNINGS_H_
