// PageReleaser: hands the pages of a mapped text that a reading has passed back to the system
// (releasePages) on a thread of its own, so that the reading goes on while the system unmaps
// them and, with other threads of the process running, has every processor that runs one drop
// them from its address cache, which keeps the caller waiting about twice as long as alone.
// With one usable processor, for a small range, or where the system refuses a thread, the
// pages are handed back in line. Used by the one-pass route; it must end before the mapping.
#ifndef MRNX_DRIVER_PAGE_RELEASER_H_
#define MRNX_DRIVER_PAGE_RELEASER_H_

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace mrnx::driver {

class PageReleaser {
 public:
  // Works on a thread of its own, started at the first large range, when `threads` > 1.
  explicit PageReleaser(unsigned threads) : background_(threads > 1) {}
  // Waits until every range asked for is handed back.
  ~PageReleaser();
  PageReleaser(const PageReleaser&) = delete;
  PageReleaser& operator=(const PageReleaser&) = delete;

  // Hands back the whole pages within the `size` bytes at `begin`, which nothing reads again,
  // now or soon.
  void release(char* begin, std::size_t size);

 private:
  struct Range {
    char* begin;
    std::size_t size;
  };

  void work();

  bool background_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a range was asked for, or the releaser ends
  std::array<Range, 4> asked_{};  // asked for and not yet taken, in order
  std::size_t waiting_ = 0;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_PAGE_RELEASER_H_
