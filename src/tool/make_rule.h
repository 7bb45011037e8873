// The make rule that `mrnxtool deps` writes: "TARGET: DEF INCLUDE ...", each name escaped so
// that make and ninja's depfile reader both take it back as the same file name, and the
// check that refuses a name no rule can hold. Used by deps and its tests.
#ifndef MRNX_TOOL_MAKE_RULE_H_
#define MRNX_TOOL_MAKE_RULE_H_

#include <string>
#include <string_view>
#include <vector>

namespace mrnx::tool {

// Why `name` cannot stand in a rule, or empty when it can: a line break ends the rule, a tab
// splits it for ninja, and make and ninja read a backslash before '#', '$' or ':', or at the
// end of a name, differently.
std::string unwritableInRule(std::string_view name);

// A blank becomes "\ " (backslashes right before it doubled), '#' becomes "\#", ':' becomes
// "\:" and '$' becomes "$$". `name` must have passed unwritableInRule.
std::string escapeForMake(std::string_view name);

// "target ...: first second ...\n" with every name escaped and repeated names left out; with
// `phony`, one "name:" rule follows for every prerequisite after the first, so make does not
// stop when an included file is deleted.
std::string makeRule(const std::vector<std::string>& targets,
                     const std::vector<std::string>& prerequisites, bool phony);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_MAKE_RULE_H_
