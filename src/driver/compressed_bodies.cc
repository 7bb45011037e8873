// Compressed string bodies (placeholder until the engines are merged).
#include "driver/bodies.h"

namespace mrnx::driver {

int writeLzwStringBody(PassTwoContext& context, SubentryType) {
  return context.internalError(kInternalBadCode);
}

int writeLzssStringBody(PassTwoContext& context) {
  return context.internalError(kInternalBadCode);
}

}  // namespace mrnx::driver
