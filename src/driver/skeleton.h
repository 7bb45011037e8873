// The skeleton of a data file that pass one builds and pass two compiles from: the version,
// the entries in file order and, for each entry, the types of its subentries in file order.
#ifndef MRNX_DRIVER_SKELETON_H_
#define MRNX_DRIVER_SKELETON_H_

#include <cstdint>

#include "deffile/record_list.h"
#include "driver/subentry_type.h"

namespace mrnx::driver {

struct SubentryRecord : deffile::ListRecord<SubentryRecord> {
  SubentryType type;   // already the plain type when compression is off
  long long line = 0;  // the SUBENTRY line, where pass two finds the subentry again
};

struct EntryRecord : deffile::ListRecord<EntryRecord> {
  deffile::RecordList<SubentryRecord> subentries;
  long long line = 0;  // the ENTRY line
};

struct Skeleton {
  std::int32_t version = 0;
  deffile::RecordList<EntryRecord> entries;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_SKELETON_H_
