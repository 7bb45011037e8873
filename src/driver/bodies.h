// The body handlers of pass two, one per family of subentry kinds. Each is called right after
// the subentry's SUBENTRY line was found, reads the body up to and including its ENDSUB line,
// writes the whole payload at the data file's current position, and returns kExitOk or the
// exit code of a failure after printing its message. Each family keeps its plain and its
// compressed kinds together: string_bodies.cc, raw_data_body.cc and formatted_body.cc.
#ifndef MRNX_DRIVER_BODIES_H_
#define MRNX_DRIVER_BODIES_H_

#include "driver/pass_two_context.h"
#include "driver/subentry_type.h"

namespace mrnx::driver {

// string_bodies.cc. STRING: each string and a zero byte.
[[nodiscard]] int writeStringBody(PassTwoContext& context);
// STRCMP, STRCMPK, STRCMPT and STRCMPA: strings through the LZW engine, streamed.
[[nodiscard]] int writeLzwStringBody(PassTwoContext& context, SubentryType type);
// STRCMPX: strings collected, then compressed through the LZSS engine at ENDSUB.
[[nodiscard]] int writeLzssStringBody(PassTwoContext& context);

// raw_data_body.cc. RAWDATA and RAWDATACOMPX: the values of DB, DW, DD and DDU lines.
[[nodiscard]] int writeRawDataBody(PassTwoContext& context, SubentryType type);

// formatted_body.cc. FORMATTED and FORMATTEDCOMPX: packed records from FORMAT, DEFINE and
// DATA lines.
[[nodiscard]] int writeFormattedBody(PassTwoContext& context, SubentryType type);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BODIES_H_
