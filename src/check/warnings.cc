// The warning table and the -W switches.
#include "check/warnings.h"

#include "check/did_you_mean.h"

namespace mrnx::check {
namespace {

// Holds the name, default state and severity of the warnings and applies -W switches to two
// separate sets of bits, enabled and error. Rows are indexed by the value of the Warning
// enumerator, so their order must match the enum. The constructor loads the defaults; take() then
// changes bits in call order, so a later switch overrides an earlier one.
constexpr WarningInfo kWarnings[kWarningCount] = {
    {"not-a-number", true, Severity::kWarning},
    {"overflow", true, Severity::kWarning},
    {"duplicate-define", true, Severity::kWarning},
    {"unused-define", true, Severity::kWarning},
    {"long-include-line", true, Severity::kWarning},
    {"nul-byte", true, Severity::kWarning},
    {"empty", true, Severity::kWarning},
    {"lone-symbol", true, Severity::kWarning},
    {"uncompressed", false, Severity::kNote},
};

}  // namespace

const WarningInfo& warningInfo(Warning warning) {
  return kWarnings[static_cast<std::size_t>(warning)];
}

WarningSwitches::WarningSwitches() {
  for (std::size_t i = 0; i < kWarningCount; ++i) enabled_[i] = kWarnings[i].onByDefault;
}

bool WarningSwitches::find(std::string_view name, Warning* warning, std::string* error) const {
  for (std::size_t i = 0; i < kWarningCount; ++i) {
    if (kWarnings[i].name == name) {
      *warning = static_cast<Warning>(i);
      return true;
    }
  }
  *error = "unknown warning '" + std::string(name) + "'";
  std::string_view names[kWarningCount];
  for (std::size_t i = 0; i < kWarningCount; ++i) names[i] = kWarnings[i].name;
  const std::string_view near = nearestKeyword(name, names);
  if (!near.empty()) *error += "; did you mean '" + std::string(near) + "'?";
  return false;
}

bool WarningSwitches::take(std::string_view argument, std::string* error) {
  if (argument.substr(0, 2) != "-W") {
    *error = "not a warning switch: " + std::string(argument);
    return false;
  }
  std::string_view name = argument.substr(2);
  Warning w;
  if (name == "all") {
    for (std::size_t i = 0; i < kWarningCount; ++i) {
      // Notes are skipped, so "uncompressed" stays off under -Wall until it is named itself.
      if (kWarnings[i].severity == Severity::kWarning) enabled_[i] = true;
    }
  } else if (name == "error") {
    for (std::size_t i = 0; i < kWarningCount; ++i) {
      // Sets only the error bit: a warning that is off stays off.
      if (kWarnings[i].severity == Severity::kWarning) error_[i] = true;
    }
  } else if (name == "no-error") {
    error_.fill(false);
  } else if (name.substr(0, 6) == "error=") {
    if (!find(name.substr(6), &w, error)) return false;
    enabled_[index(w)] = true;
    error_[index(w)] = true;
  } else if (name.substr(0, 9) == "no-error=") {
    // Must be tested before plain "no-", which would otherwise look up "error=empty" for
    // "-Wno-error=empty" and fail.
    if (!find(name.substr(9), &w, error)) return false;
    error_[index(w)] = false;
  } else if (name.substr(0, 3) == "no-") {
    if (!find(name.substr(3), &w, error)) return false;
    // The error bit survives: after -Werror=empty and -Wno-empty, a later -Wempty gives an error
    // again.
    enabled_[index(w)] = false;
  } else {
    if (!find(name, &w, error)) return false;
    enabled_[index(w)] = true;
  }
  return true;
}

}  // namespace mrnx::check
