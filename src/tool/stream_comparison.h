// StreamComparison: an output stream buffer that holds nothing of what is written to it but
// compares it, byte by byte, with bytes it was given. Decompile hands it to the compiler's own
// engines as their data file, so it learns whether they write a stored payload exactly, in
// memory that does not grow with the payload. Used by the payload recoding.
#ifndef MRNX_TOOL_STREAM_COMPARISON_H_
#define MRNX_TOOL_STREAM_COMPARISON_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <streambuf>

namespace mrnx::tool {

class StreamComparison : public std::streambuf {
 public:
  // Bytes written at positions below `from` are not compared: the engines reserve their
  // count field there and write it again at the end, and the caller checks it on its own.
  StreamComparison(std::span<const std::uint8_t> expected, std::size_t from);
  StreamComparison(const StreamComparison&) = delete;
  StreamComparison& operator=(const StreamComparison&) = delete;

  // Whether a byte compared so far differs, or was written past the expected bytes. Bytes
  // still waiting in the buffer are compared by finish() (or once the buffer fills).
  bool differs() const { return differs_; }
  // Compares what waits, then whether the written bytes end where the expected ones do.
  // Returns true when every compared byte was the same and none is missing.
  bool finish();
  // The position of the first byte that differs, or is missing or extra; meaningful once
  // differs() or finish() said so.
  std::size_t firstDifference() const { return firstDifference_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                   std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  // Compares the waiting bytes, which were written from position base_ on, and empties the
  // buffer.
  void compareWaiting();
  void markDifference(std::size_t at);

  static constexpr std::size_t kBufferSize = 4096;
  std::span<const std::uint8_t> expected_;
  std::size_t from_;
  std::size_t base_ = 0;  // the position of the first waiting byte
  std::size_t end_ = 0;   // one past the furthest position written
  bool differs_ = false;
  std::size_t firstDifference_ = 0;
  char buffer_[kBufferSize];
};

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_STREAM_COMPARISON_H_
