// MemoryBuffer: the stream buffer that holds the data file while it is written. Pass two and
// the compression engines write through an std::ostream over it, seek back to fill in offsets
// and lengths, and seek forward again; the run writes the finished bytes out in one piece.
// Growth goes through realloc, which can move large blocks without copying them. It never
// grows past the 4 GiB guard's limit: such writes and seeks are refused and noted.
#ifndef MRNX_DRIVER_MEMORY_BUFFER_H_
#define MRNX_DRIVER_MEMORY_BUFFER_H_

#include <cstdlib>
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
  void reserve(std::size_t size);
  // Whether the data file may reach `size` bytes; notes the 4 GiB guard's fault if not.
  static bool withinLimit(std::size_t size);
  // Puts the write position at `at`, within the storage.
  void setPosition(std::size_t at);
  std::size_t position() const { return static_cast<std::size_t>(pptr() - pbase()); }
  void noteEnd() {
    if (position() > end_) end_ = position();
  }

  std::unique_ptr<char, Free> storage_;
  std::size_t capacity_ = 0;
  std::size_t end_ = 0;  // the furthest position written or sought to
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_MEMORY_BUFFER_H_
