// Reading a whole input file (the definition file or an include file) into memory. A file
// that opens but cannot be read, such as a folder, fails like one that cannot be opened.
#ifndef MRNX_DRIVER_INPUT_FILE_H_
#define MRNX_DRIVER_INPUT_FILE_H_

#include <string>

namespace mrnx::driver {

// Reads every byte of `path` into *bytes. False when the file cannot be opened or read.
[[nodiscard]] bool readWholeFile(const std::string& path, std::string* bytes);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_INPUT_FILE_H_
