// Both passes of the compiler, run for their diagnostics alone.
#include "check/checker.h"

#include <atomic>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <thread>

#include "check/route_watch.h"
#include "driver/ahead_writer.h"
#include "driver/compression_pool.h"
#include "driver/memory_buffer.h"
#include "driver/one_pass.h"
#include "driver/page_release.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"
#include "driver/size_guard.h"

namespace mrnx::check {
namespace {

// Where the passes' headings and progress lines go: nowhere.
class Discard final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void runPasses(std::string* text, const CheckSettings& settings, CheckSink& sink) {
  Discard nowhere;
  std::ostream discard(&nowhere);  // the passes' headings and progress lines
  driver::Skeleton skeleton;
  driver::clearLimitPassed();
  // Pass two runs after faults of pass one too, on the skeleton pass one could build.
  (void)driver::runPassOne(text, settings.compression, *settings.symbols, &skeleton, discard, sink);
  sink.passOneEnded(skeleton);
  if (sink.stopped()) return;
  // As in mrnxc, pass two reads only the kept lines at the front of the text.
  const std::size_t kept = skeleton.lines.size();
  driver::releasePages(text->data() + kept, text->size() - kept);
  driver::MemoryBuffer data;  // the data file is made, and dropped
  // No engine runs for the checker (their faults are found in their input): one thread.
  (void)driver::runPassTwo(skeleton, data, discard, 1, sink);
  if (driver::limitPassed()) sink.dataFileTooLarge();
}

}  // namespace

CheckOutcome checkDefinition(std::string* text, const CheckSettings& settings,
                             const ReadAgain& readAgain) {
  CheckSink sink(settings, *text);
  runPasses(text, settings, sink);
  if (sink.unplaced()) {
    // The kept lines are no longer needed: the text is read again into the same memory.
    if (!readAgain(text)) text->clear();
    sink.placeFindings(*text);
  }
  return CheckOutcome{sink.diagnostics(),  sink.verdict(),   sink.errorCount(),
                      sink.warningCount(), sink.noteCount(), sink.stopped()};
}

CheckOutcome checkDefinition(std::string_view text, const CheckSettings& settings) {
  std::string working(text);
  return checkDefinition(&working, settings, [text](std::string* again) {
    again->assign(text);
    return true;
  });
}

namespace {

// The route's watch while the checker's watch reads the lines on a thread of its own: asked
// after every megabyte of text, it stops the route once the other gives up, and tells it how
// far the route has read.
class Stop final : public driver::OnePassWatch {
 public:
  Stop(std::atomic<bool>& stop, std::atomic<const char*>& read)
      : OnePassWatch(std::size_t(1) << 20), stop_(stop), read_(read) {}
  void conditionSymbol(std::string_view) override {}
  bool lineTaken(const deffile::LineScanner&, driver::SubentryType) override { return going(); }
  bool includeRead(const char*, std::size_t) override { return going(); }
  bool textRead(std::string_view text) override {
    read_.store(text.data() + text.size(), std::memory_order_release);
    return going();
  }

 private:
  bool going() const { return !stop_.load(std::memory_order_relaxed); }
  std::atomic<bool>& stop_;
  std::atomic<const char*>& read_;
};

// Where the route's entry blocks go for the checker: nowhere, a step at a time, so that they
// stay few and warm in the cache.
class Drop final : public driver::BlockTaker {
 public:
  void take(std::string_view) override {}
};

// The route over `raw`, told by `watch`; true when it compiles the whole file.
bool compileWatched(std::string_view raw, const CheckSettings& settings,
                    driver::OnePassWatch& watch) {
  driver::OnePassOutput compiled;  // the data file's blocks are made, and dropped
  Drop drop;
  compiled.blocks.setTaker(&drop, driver::aheadStep());
  // Compressed payloads are made on worker threads, as mrnxc makes them.
  return driver::compileInOnePass(raw, settings.compression, *settings.symbols, &compiled, &watch,
                                  driver::compileThreads());
}

// Joins the watch's thread however the route ends, stopping it first when the route throws
// (an exhausted heap), so that no thread is left running.
class Joined {
 public:
  Joined(std::thread& thread, std::atomic<bool>& stop) : thread_(thread), stop_(stop) {}
  Joined(const Joined&) = delete;
  Joined& operator=(const Joined&) = delete;
  ~Joined() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
  }

 private:
  std::thread& thread_;
  std::atomic<bool>& stop_;
};

// The route and the watch side by side, each on a thread; false when either gives up. An
// exhausted heap on the watch's thread is thrown again on the caller's, once both are done.
bool compileBesideWatch(std::string_view raw, const CheckSettings& settings, RouteWatch& watch) {
  std::atomic<bool> stop{false};
  std::atomic<const char*> routeRead{raw.data()};
  bool scanned = false;
  bool exhausted = false;
  std::thread scanning;
  try {
    scanning = std::thread([&] {
      try {
        scanned = watch.scan(raw, stop, routeRead);
      } catch (const std::bad_alloc&) {
        exhausted = true;
      }
      if (!scanned) stop = true;
    });
  } catch (const std::system_error&) {
    return compileWatched(raw, settings, watch);  // the route shows the watch its lines
  } catch (const std::bad_alloc&) {
    return compileWatched(raw, settings, watch);
  }
  bool compiled = false;
  {
    const Joined joined(scanning, stop);
    Stop route(stop, routeRead);
    compiled = compileWatched(raw, settings, route);
    if (!compiled) stop = true;
    scanning.join();
  }
  if (exhausted) throw std::bad_alloc();
  return compiled && scanned;
}

}  // namespace

std::optional<CheckOutcome> checkInOnePass(std::string_view raw, const CheckSettings& settings,
                                           OnePassWay way) {
  RouteWatch watch(settings, raw);
  const bool whole = way == OnePassWay::kBesideTheRoute ? compileBesideWatch(raw, settings, watch)
                                                        : compileWatched(raw, settings, watch);
  if (!whole || !watch.clean()) return std::nullopt;
  // What the watch placed itself is all there is to report.
  CheckSink sink(settings, {});
  for (const RouteWatch::Finding& f : watch.findings()) {
    sink.warnAt(f.warning, f.line, f.column, f.message);
  }
  return CheckOutcome{sink.diagnostics(),  sink.verdict(),   sink.errorCount(),
                      sink.warningCount(), sink.noteCount(), sink.stopped()};
}

std::optional<CheckOutcome> checkMappedInOnePass(std::string_view raw,
                                                 const CheckSettings& settings) {
  return checkInOnePass(
      raw, settings,
      driver::compileThreads() > 1 ? OnePassWay::kBesideTheRoute : OnePassWay::kShownByTheRoute);
}

}  // namespace mrnx::check
