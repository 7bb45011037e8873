// The skeleton of a data file that pass one builds and pass two compiles from: the version,
// the number of subentries of each entry and the type of every subentry, both in file order,
// and the taken lines pass one kept for pass two. A byte per subentry and a count per entry
// keep the skeleton small and flat however many entries the file holds.
#ifndef MRNX_DRIVER_SKELETON_H_
#define MRNX_DRIVER_SKELETON_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "driver/subentry_type.h"

namespace mrnx::driver {

struct Skeleton {
  std::int32_t version = 0;
  std::vector<std::uint32_t> subentryCounts;  // one per entry
  std::vector<SubentryType> types;  // of every subentry, entry by entry; plain ones under -n
  std::string_view lines;           // the kept lines, packed over the front of the text
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_SKELETON_H_
