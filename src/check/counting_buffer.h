// CountingBuffer: the data sink the checker runs pass two with. It keeps the write position
// and the furthest position reached, as the data file would, so that every length and offset
// pass two computes is the real one, but it stores no byte.
#ifndef MRNX_CHECK_COUNTING_BUFFER_H_
#define MRNX_CHECK_COUNTING_BUFFER_H_

#include <streambuf>

namespace mrnx::check {

class CountingBuffer final : public std::streambuf {
 public:
  CountingBuffer() { setp(scratch_, scratch_ + sizeof scratch_); }
  CountingBuffer(const CountingBuffer&) = delete;
  CountingBuffer& operator=(const CountingBuffer&) = delete;

  // The size the data file would have.
  std::streamoff size() { return sync(), end_; }

 protected:
  int_type overflow(int_type c) override {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) pbump(1);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    sync();
    moveTo(position_ + n);
    return n;
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    sync();
    const std::streamoff from = dir == std::ios_base::beg   ? 0
                                : dir == std::ios_base::end ? end_
                                                            : position_;
    moveTo(from + off);
    return pos_type(position_);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }
  // Takes the bytes put into the scratch area into the position and empties it.
  int sync() override {
    moveTo(position_ + (pptr() - pbase()));
    setp(scratch_, scratch_ + sizeof scratch_);
    return 0;
  }

 private:
  void moveTo(std::streamoff at) {
    position_ = at;
    if (at > end_) end_ = at;
  }

  char scratch_[4096];
  std::streamoff position_ = 0;
  std::streamoff end_ = 0;
};

}  // namespace mrnx::check

#endif  // MRNX_CHECK_COUNTING_BUFFER_H_
