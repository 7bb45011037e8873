// The fresh names of temporary files and folders: ".mrnx-", twelve random hexadecimal digits
// and ".tmp". Every one has the same length whatever it stands beside, so any output name
// the system takes leaves room for one. Used by the platform files of the output target and
// of the temporary folder.
#ifndef MRNX_FILEIO_TEMPORARY_NAME_H_
#define MRNX_FILEIO_TEMPORARY_NAME_H_

#include <string>

namespace mrnx::fileio {

// A new name, unlikely to be taken; the caller still creates it exclusively.
std::string temporaryName();

}  // namespace mrnx::fileio

#endif  // MRNX_FILEIO_TEMPORARY_NAME_H_
