// Writing the entry blocks ahead, moving them when the guessed index size was wrong, and
// writing the header and index last.
#include "driver/ahead_writer.h"

#include <algorithm>
#include <vector>

#include "datafile/format.h"

namespace mrnx::driver {
namespace {

// Small enough to stay in the processor's cache between hand-offs, big enough that the
// writes cost little.
constexpr std::size_t kStep = std::size_t(1) << 20;
// Smaller with payloads streamed in, so that the workers write soon after they compress.
constexpr std::size_t kStreamStep = std::size_t(1) << 16;
// The bytes written between two background syncs.
constexpr std::uint64_t kSyncStep = std::uint64_t(8) << 20;
// The piece in which blocks are moved within the file.
constexpr std::size_t kMovePiece = std::size_t(1) << 20;

std::size_t stepForTests = 0;

}  // namespace

std::size_t aheadStep() { return stepForTests != 0 ? stepForTests : kStep; }
std::size_t streamStep() { return stepForTests != 0 ? stepForTests : kStreamStep; }
void setAheadStep(std::size_t step) { stepForTests = step; }

AheadWriter::AheadWriter(fileio::OutputTarget& target, std::uint64_t guessedEntries)
    : target_(target), blocksAt_(datafile::indexEnd(guessedEntries)), sync_(target) {}

void AheadWriter::take(std::string_view bytes) {
  target_.writeAt(blocksAt_ + written_, bytes);
  written_ += bytes.size();
  if (written_ - synced_ >= kSyncStep) {
    sync_.ask();
    synced_ = written_;
  }
}

bool AheadWriter::finish(OnePassOutput& output) {
  // The payloads go between the blocks not handed off yet.
  class Taking final : public PieceSink {
   public:
    explicit Taking(AheadWriter& writer) : writer_(writer) {}
    void put(std::string_view bytes) override { writer_.take(bytes); }

   private:
    AheadWriter& writer_;
  } taking(*this);
  putBlocks(output, taking);
  const std::uint64_t blocksAt = datafile::indexEnd(output.entryStarts.size());
  if (blocksAt != blocksAt_ && !moveBlocks(blocksAt)) return false;
  OutputBlock head;
  writeHead(output, &head);
  target_.writeAt(0, head.bytes());
  sync_.ask();
  return true;
}

// Moves the blocks to start at `to`, piece by piece from the end that no piece overwrites
// before it is read.
bool AheadWriter::moveBlocks(std::uint64_t to) {
  std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(kMovePiece, written_)));
  const bool forward = to > blocksAt_;
  for (std::uint64_t done = 0; done < written_;) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), written_ - done));
    const std::uint64_t offset = forward ? written_ - done - n : done;
    if (!target_.readAt(blocksAt_ + offset, piece.data(), n)) return false;
    target_.writeAt(to + offset, std::string_view(piece.data(), n));
    done += n;
  }
  target_.cut(to + written_);
  blocksAt_ = to;
  return true;
}

}  // namespace mrnx::driver
