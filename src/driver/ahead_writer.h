// AheadWriter: the one-pass route's writing of the data file while it compiles. The entry
// blocks go into the output target's temporary file as they are finished, behind the room
// that a guessed entry count gives the header and index (whose size is known only at the
// end), and a background thread syncs them to the device meanwhile, so that the closing sync
// finds little left to do and the blocks never pile up in memory. A wrong guess costs one
// move of the bytes written, within the file. Used by the run for a target that holds its
// bytes back until commit.
#ifndef MRNX_DRIVER_AHEAD_WRITER_H_
#define MRNX_DRIVER_AHEAD_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "driver/background_sync.h"
#include "driver/one_pass.h"
#include "driver/output_block.h"
#include "fileio/output_target.h"

namespace mrnx::driver {

class AheadWriter final : public BlockTaker {
 public:
  AheadWriter(fileio::OutputTarget& target, std::uint64_t guessedEntries);

  // Writes the next finished bytes of the entry blocks.
  void take(std::string_view bytes) override;

  // Writes the rest of `output`'s entry blocks, with its compressed payloads put in, and then
  // its header and index in front of them, the blocks moved first when the guess was wrong,
  // and asks for a last sync in the background. False when the blocks written could not be
  // read back to be moved.
  [[nodiscard]] bool finish(OnePassOutput& output);

  // Waits for the background syncs; false when one failed. Before the target's commit.
  [[nodiscard]] bool settle() { return sync_.finish(); }

 private:
  bool moveBlocks(std::uint64_t to);

  fileio::OutputTarget& target_;
  std::uint64_t blocksAt_;     // where the entry blocks start in the file
  std::uint64_t written_ = 0;  // entry block bytes written
  std::uint64_t synced_ = 0;   // of those, the bytes a background sync was asked for
  BackgroundSync sync_;
};

// The bytes an OutputBlock gathers before it hands them to the writer; with compressed
// payloads streamed in, the bytes it gathers before it hands them to the payloads.
std::size_t aheadStep();
std::size_t streamStep();
// For tests: makes `step` both hand-off sizes (0 restores the real ones).
void setAheadStep(std::size_t step);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_AHEAD_WRITER_H_
