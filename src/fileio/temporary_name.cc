// Fresh temporary names from a generator seeded once per process by the system.
#include "fileio/temporary_name.h"

#include <cstdint>
#include <random>

namespace mrnx::fileio {

std::string temporaryName() {
  static std::random_device device;
  static std::mt19937_64 engine(device());
  static const char kHex[] = "0123456789abcdef";
  std::string name = ".mrnx-";
  std::uint64_t bits = engine();
  for (int i = 0; i < 12; ++i, bits >>= 4) name += kHex[bits & 15];
  name += ".tmp";
  return name;
}

}  // namespace mrnx::fileio
