// Reading the definition file as both passes need it: its whole text in text mode, in
// memory. A regular file is read whole. Anything else (a device, a pipe) is read as a stream
// that stops after the first line too long for the line buffer, because pass one stops
// there: `-i/dev/zero` ends at once with line 1's message instead of filling the memory.
// Used by the compiler's run and by `mrnxtool deps`, which reads what the compiler reads.
#ifndef MRNX_DRIVER_DEFINITION_INPUT_H_
#define MRNX_DRIVER_DEFINITION_INPUT_H_

#include <string>

namespace mrnx::driver {

// Fills *text; false when the file cannot be opened or read, with the system's error number
// in *error when given.
[[nodiscard]] bool readDefinitionFile(const std::string& path, std::string* text,
                                      int* error = nullptr);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_DEFINITION_INPUT_H_
