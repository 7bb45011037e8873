// A quick guess of a definition text's entry count, for the one-pass route, which writes the
// entry blocks into the data file while it compiles and must place them behind an index whose
// size the count gives. It counts the lines that hold ENTRY alone, as written at the start of
// the line in capitals; a file that writes its entries otherwise, or skips some under a
// condition, gets a wrong guess, which costs time but changes no byte.
#ifndef MRNX_DRIVER_ENTRY_GUESS_H_
#define MRNX_DRIVER_ENTRY_GUESS_H_

#include <cstdint>
#include <string_view>

namespace mrnx::driver {

// The number of lines of `text` (the raw file) that are ENTRY and a line end, or ENTRY at the
// end of the text.
[[nodiscard]] std::uint64_t guessEntryCount(std::string_view text);

// The ways of searching the text, for tests: each gives the same count.
enum class EntryScan { kPlain, kAvx2 };
[[nodiscard]] std::uint64_t guessEntryCount(std::string_view text, EntryScan scan);
// Whether `scan` runs on this processor in this build (kPlain always does).
[[nodiscard]] bool entryScanRunsHere(EntryScan scan);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_ENTRY_GUESS_H_
