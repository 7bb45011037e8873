// MemoryBuffer: the stream buffer that holds the data file while it is written. Pass two
// appends to it and back-patches offsets and lengths in place; the compression engines write
// through an std::ostream over it, seek back to fill in their lengths and seek forward again;
// the run writes the finished bytes out in one piece. Growth goes through realloc, which can
// move large blocks without copying them. It never grows past the 4 GiB guard's limit: such
// writes and seeks are refused, and noted for the run to report.
#ifndef MRNX_DRIVER_MEMORY_BUFFER_H_
#define MRNX_DRIVER_MEMORY_BUFFER_H_

#include <cstdlib>
#include <cstring>
#include <memory>
#include <streambuf>
#include <string_view>

namespace mrnx::driver {

class MemoryBuffer final : public std::streambuf {
 public:
  MemoryBuffer() = default;
  MemoryBuffer(const MemoryBuffer&) = delete;
  MemoryBuffer& operator=(const MemoryBuffer&) = delete;

  // Every byte written so far, up to the furthest position ever reached.
  std::string_view bytes() const;

  // Makes room for `size` bytes in all, so that writing up to there moves nothing.
  // An estimate past the data file limit makes room up to the limit only.
  void presize(std::size_t size);

  // The write position: the end of what is written, except while an engine has sought back.
  std::size_t tell() const { return position(); }

  // Writes `n` bytes at the write position and moves past them, without the stream layer.
  void append(const char* bytes, std::size_t n) {
    if (n == 0) return;  // an empty text may come without storage
    if (static_cast<std::size_t>(epptr() - pptr()) < n && !reserve(position() + n)) return;
    std::memcpy(pptr(), bytes, n);
    if (n <= kLargestStep) {
      pbump(static_cast<int>(n));
    } else {
      setPosition(position() + n);
    }
    noteEnd();
  }

  // Room for at least `n` (a payload's worth: below 1 GiB) bytes at the write position, to be
  // filled in place and taken with commit(); null, with nothing noted, when making it would
  // pass the data file limit (append then refuses what passes it).
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(epptr() - pptr()) >= n) return pptr();
    return makeRoom(n);
  }
  // Takes the first `n` bytes of the room last given as written.
  void commit(std::size_t n) {
    pbump(static_cast<int>(n));
    noteEnd();
  }

  // Overwrites `n` bytes at `at`, all inside what is written, leaving the position alone.
  // Bytes the guard refused were never written, so a patch there is dropped as well.
  void overwrite(std::size_t at, const char* bytes, std::size_t n) {
    if (at + n > end_ && at + n > position()) return;
    std::memcpy(storage_.get() + at, bytes, n);
  }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                   std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  // Makes room for at least `size` bytes; throws std::bad_alloc when the heap is exhausted.
  // False, with the guard's fault noted, when `size` passes the data file limit; the storage
  // never grows past that limit.
  [[nodiscard]] bool reserve(std::size_t size);
  char* makeRoom(std::size_t n);
  // Puts the write position at `at`, within the storage.
  void setPosition(std::size_t at);
  std::size_t position() const { return static_cast<std::size_t>(pptr() - pbase()); }
  void noteEnd() {
    if (position() > end_) end_ = position();
  }

  static constexpr std::size_t kLargestStep = std::size_t(1) << 30;  // what pbump takes at once

  std::unique_ptr<char, Free> storage_;
  std::size_t capacity_ = 0;
  std::size_t end_ = 0;  // the furthest position written or sought to
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_MEMORY_BUFFER_H_
