// The number rules of definition files. Values on DB, DW, DD, DDU and DATA lines are read in
// base 16 after a 0x prefix and in base 10 otherwise, as strtol/strtoul with 32-bit longs read
// them; VERSION and DEFINE values are decimal only, as atoi/atol read them. No rule ever
// reports an error: text that is not a number reads as 0 or as its leading number.
#ifndef MRNX_DRIVER_NUMBER_RULE_H_
#define MRNX_DRIVER_NUMBER_RULE_H_

#include <cstdint>

namespace mrnx::driver {

// A value token. Signed: out-of-range values clamp to -2147483648 or 2147483647. Unsigned:
// digits beyond 32 bits give 4294967295, and a leading '-' negates modulo 2^32.
std::uint32_t parseNumber(const char* token, bool isUnsigned);

// A decimal number: white space, one optional sign, digits; wraps modulo 2^32.
std::int32_t parseDecimal(const char* text);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_NUMBER_RULE_H_
