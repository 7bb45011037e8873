// Stands in for `mrnxtool deps` in a build without the definition reader, which the
// dependency scan needs.
#include "tool/command.h"

namespace mrnx::tool {

int runDeps(CommandContext& context) {
  return usageError(context, "this build has no definition reader");
}

}  // namespace mrnx::tool
