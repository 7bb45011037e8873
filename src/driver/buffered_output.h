// BufferedOutput: pass two's standard output (a progress line for every subentry and any
// message) gathered in a fixed buffer and handed to the run's stream in large pieces, in the
// order written. Progress lines go in without the stream layer; messages go through an
// std::ostream over the same buffer. Whatever is gathered reaches the run's stream when the
// buffer fills, on flush() and when the object goes, also while an exception unwinds.
#ifndef MRNX_DRIVER_BUFFERED_OUTPUT_H_
#define MRNX_DRIVER_BUFFERED_OUTPUT_H_

#include <cstddef>
#include <cstring>
#include <ostream>
#include <streambuf>

namespace mrnx::driver {

class BufferedOutput final : public std::streambuf {
 public:
  explicit BufferedOutput(std::ostream& target) : target_(*target.rdbuf()) {
    setp(buffer_, buffer_ + kSize);
  }
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;
  // A stream that cannot take the rest while an exception unwinds loses it rather than end
  // the process.
  ~BufferedOutput() override {
    try {
      flush();
    } catch (...) {
    }
  }

  // Appends `n` bytes, `n` at most kSize.
  void append(const char* bytes, std::size_t n) {
    if (static_cast<std::size_t>(epptr() - pptr()) < n) flush();
    std::memcpy(pptr(), bytes, n);
    pbump(static_cast<int>(n));
  }

  // Hands everything gathered to the run's stream.
  void flush() {
    target_.sputn(pbase(), pptr() - pbase());
    setp(buffer_, buffer_ + kSize);
  }

 protected:
  int_type overflow(int_type c) override {
    flush();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n > static_cast<std::streamsize>(kSize)) {
      flush();
      return target_.sputn(s, n);
    }
    append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    flush();
    return 0;
  }

 private:
  static constexpr std::size_t kSize = 1 << 16;
  std::streambuf& target_;
  char buffer_[kSize];
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BUFFERED_OUTPUT_H_
