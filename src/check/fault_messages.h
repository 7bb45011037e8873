// The checker's words for the compiler's faults: a name for each kind of fault, and a message
// that says what is wrong in the writer's terms (the compiler's fixed messages stay as they
// are). Used by the checker's sink.
#ifndef MRNX_CHECK_FAULT_MESSAGES_H_
#define MRNX_CHECK_FAULT_MESSAGES_H_

#include <span>
#include <string>
#include <string_view>

#include "driver/diagnostics.h"

namespace mrnx::check {

// "unknown-command", "internal-error", ...
std::string_view faultName(driver::Fault fault);

// One line saying what is wrong; `defines` are the DEFINE names the subentry has so far, for
// a suggestion when a DATA value names none of them.
std::string faultMessage(const driver::Problem& problem, std::span<const std::string_view> defines);

// The keyword of a subentry kind ("STRCMPX"); "invalid" for kInvalid.
std::string_view kindName(driver::SubentryType kind);

// The hint for a line with a ';' token after its command, or empty: comments are whole lines.
std::string commentHint(const deffile::LinePreparer& line);

}  // namespace mrnx::check

#endif  // MRNX_CHECK_FAULT_MESSAGES_H_
