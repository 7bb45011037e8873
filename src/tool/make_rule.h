// The make rule that `mrnxtool deps` prints: "OUT: DEF INCLUDE ...", each name escaped the way
// make and ninja's depfile reader take it back. Used by deps and its tests.
#ifndef MRNX_TOOL_MAKE_RULE_H_
#define MRNX_TOOL_MAKE_RULE_H_

#include <string>
#include <string_view>
#include <vector>

namespace mrnx::tool {

// A blank or tab becomes "\ ", '#' becomes "\#", '$' becomes "$$"; backslashes in front of a
// blank, a tab or '#' are doubled so they stay backslashes.
std::string escapeForMake(std::string_view name);

// "target: first second ...\n" with every name escaped and repeated names left out.
std::string makeRule(std::string_view target, const std::vector<std::string>& prerequisites);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_MAKE_RULE_H_
