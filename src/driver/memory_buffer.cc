// The growable, seekable in-memory data file.
#include "driver/memory_buffer.h"

#include <cstring>
#include <new>

#include "driver/size_guard.h"

namespace mrnx::driver {

std::string_view MemoryBuffer::bytes() const {
  std::size_t end = position() > end_ ? position() : end_;
  return std::string_view(storage_.get(), end);
}

void MemoryBuffer::presize(std::size_t size) {
  const std::uint64_t limit = dataFileLimit();
  static_cast<void>(reserve(static_cast<std::size_t>(size < limit ? size : limit)));
}

bool MemoryBuffer::reserve(std::size_t size) {
  if (size <= capacity_) return true;
  const std::uint64_t limit = dataFileLimit();
  if (size > limit) {
    noteLimitPassed();
    return false;
  }
  std::size_t grown = capacity_ < (1u << 16) ? (1u << 16) : capacity_ * 2;
  if (grown > limit) grown = static_cast<std::size_t>(limit);
  if (grown < size) grown = size;
  const std::size_t at = position();
  char* moved = static_cast<char*>(std::realloc(storage_.get(), grown));
  if (moved == nullptr) throw std::bad_alloc();
  (void)storage_.release();  // realloc has freed or kept the old block; `moved` owns it now
  storage_.reset(moved);
  capacity_ = grown;
  setPosition(at);
  return true;
}

char* MemoryBuffer::makeRoom(std::size_t n) {
  if (position() + n > dataFileLimit() || !reserve(position() + n)) return nullptr;
  return pptr();
}

void MemoryBuffer::setPosition(std::size_t at) {
  setp(storage_.get(), storage_.get() + capacity_);
  // pbump takes an int; step in pieces so that files beyond 2 GB stay addressable.
  for (std::size_t left = at; left > 0;) {
    int step = static_cast<int>(left > kLargestStep ? kLargestStep : left);
    pbump(step);
    left -= static_cast<std::size_t>(step);
  }
}

MemoryBuffer::int_type MemoryBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (!reserve(position() + 1)) return traits_type::eof();
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  noteEnd();
  return c;
}

std::streamsize MemoryBuffer::xsputn(const char* s, std::streamsize n) {
  if (n <= 0) return 0;
  const std::size_t count = static_cast<std::size_t>(n);
  append(s, count);
  return n;
}

MemoryBuffer::pos_type MemoryBuffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                             std::ios_base::openmode which) {
  noteEnd();
  // Telling the position is the common case: pass two asks before every length it reserves.
  if (off == 0 && dir == std::ios_base::cur && (which & std::ios_base::out)) {
    return static_cast<pos_type>(static_cast<off_type>(position()));
  }
  off_type base = dir == std::ios_base::beg   ? 0
                  : dir == std::ios_base::cur ? static_cast<off_type>(position())
                                              : static_cast<off_type>(end_);
  return seekpos(static_cast<pos_type>(base + off), which);
}

MemoryBuffer::pos_type MemoryBuffer::seekpos(pos_type pos, std::ios_base::openmode which) {
  const off_type target = static_cast<off_type>(pos);
  if (!(which & std::ios_base::out) || target < 0) return pos_type(off_type(-1));
  noteEnd();
  const std::size_t at = static_cast<std::size_t>(target);
  if (at > capacity_ && !reserve(at)) return pos_type(off_type(-1));
  if (at > end_) {
    // A seek past the end leaves a gap that reads as zero bytes.
    std::memset(storage_.get() + end_, 0, at - end_);
    end_ = at;
  }
  setPosition(at);
  return pos;
}

}  // namespace mrnx::driver
