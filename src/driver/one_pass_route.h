// The reader of mrnxc's one-pass route: the state it keeps while compiling a definition file
// in one reading, and its line handlers. Its code is in one_pass.cc, and the quick reading of
// the common lines in one_pass_quick_lines.h, all of it in that one file so that every line
// runs through code inlined into OnePass::run().
#ifndef MRNX_DRIVER_ONE_PASS_ROUTE_H_
#define MRNX_DRIVER_ONE_PASS_ROUTE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/byte_order.h"
#include "deffile/common_lines.h"
#include "deffile/line_scanner.h"
#include "deffile/symbols.h"
#include "driver/compressed_bodies.h"
#include "driver/field_type.h"
#include "driver/line_rules.h"
#include "driver/one_pass.h"
#include "driver/output_block.h"
#include "driver/page_release.h"
#include "driver/page_releaser.h"
#include "driver/size_guard.h"
#include "driver/subentry_type.h"

namespace mrnx::driver::route {

using deffile::Command;

// The most bytes one line writes: a string of 88 characters and its zero byte, or 43 values
// of four bytes.
constexpr std::size_t kLineRoom = 256;
constexpr auto kPlainReach = static_cast<std::size_t>(deffile::detail::kPlainReach);

// Writes `value` as a record field of type `field` (not kIgnore) at `at`; returns the byte
// after it.
inline char* putField(char* at, FieldType field, std::uint32_t value) {
  if (field == FieldType::kChar) {
    *at = static_cast<char>(value);
    return at + 1;
  }
  if (field == FieldType::kInt) {
    datafile::encodeLe16(at, static_cast<std::uint16_t>(value));
    return at + 2;
  }
  datafile::encodeLe32(at, value);
  return at + 4;
}

inline bool isPlain(SubentryType type) {
  return type == SubentryType::kString || type == SubentryType::kRawData ||
         type == SubentryType::kFormatted;
}

// A DEFINE of the subentry in progress: its name in the subentry's name text, and its value.
struct Define {
  std::size_t at;
  std::size_t size;
  std::int32_t value;
};

// The fields of the open subentry's FORMAT line, one at most for each token of a line.
class FieldList {
 public:
  void clear() { size_ = 0; }
  void add(FieldType type) { types_[size_++] = type; }
  std::size_t size() const { return size_; }
  FieldType operator[](std::size_t i) const { return types_[i]; }

 private:
  FieldType types_[deffile::kMaxTokens];
  std::size_t size_ = 0;
};

class OnePass {
 public:
  OnePass(std::string_view text, bool compression, const deffile::SymbolList& symbols,
          OnePassOutput& output, OnePassWatch* watch, unsigned threads)
      : text_(text),
        lines_(text, symbols),
        compression_(compression),
        output_(output),
        blocks_(output.blocks),
        watch_(watch),
        compressedBodies_(output.payloads, threads),
        pages_(threads) {
    if (watch != nullptr) lines_.watchConditions(watch);
  }

  [[gnu::always_inline]] inline bool run();

 private:
  // What the quick reading of a common line did: declined it, which leaves the line to the
  // scanner, took it, or gave up, as handleLine() would have. Everything a line runs through
  // is inlined into run(), which a call per line would slow down markedly.
  enum class Quick { kDeclined, kTaken, kFailed };

  [[gnu::always_inline]] inline Quick commonLine();
  template <int width>
  [[gnu::always_inline]] inline Quick commonValues(const char* values);
  [[gnu::always_inline]] inline Quick commonFormat(const char* fields, const char** next);
  [[gnu::always_inline]] inline Quick commonDefine(const char* name, const char** next);
  [[gnu::always_inline]] inline Quick commonRecord(const char* values, const char** next);
  [[gnu::always_inline]] inline bool handleLine();
  [[gnu::always_inline]] inline bool openEntry();
  // A SUBENTRY line of the kind `type` (kInvalid for a keyword of none).
  [[gnu::always_inline]] inline bool openSubentry(SubentryType type);
  [[gnu::always_inline]] inline bool endSubentry();
  // Whether a data line of `command` with `count` tokens stands where pass one allows it, in a
  // body no bigger than the guard allows (the two passes report both).
  bool placed(Command command, int count) const {
    return countFits(command, count) && subentryOpen_ && allows(command, type_) &&
           blocks_.size() <= limit_ && body_->size() <= limit_;
  }
  [[gnu::noinline]] bool endCompressed();
  bool finishPayloads();
  [[gnu::always_inline]] inline bool string(std::string_view text);
  [[gnu::noinline]] bool includeFile();
  [[gnu::always_inline]] inline bool values(Command command, int count);
  inline bool format(int count);
  [[gnu::noinline]] bool define();
  [[gnu::always_inline]] inline bool record(int count);
  // The DEFINE of the open subentry that `token` names, first defined first; null for none.
  [[gnu::always_inline]] inline const Define* findDefine(std::string_view token) const;
  [[gnu::always_inline]] inline void closeEntry();
  [[gnu::noinline]] bool releaseRead();
  [[gnu::noinline]] bool stepTaken();

  std::string_view text_;
  deffile::LineScanner lines_;
  bool compression_;
  OnePassOutput& output_;
  OutputBlock& blocks_;
  OnePassWatch* const watch_;  // null for mrnxc
  // How much text is read between two turns at stepTaken(): kReleaseStep, or less with a watch,
  // which is shown a line there (0: every line); so mrnxc's loop has no test of its own for a
  // watch.
  const std::size_t step_ =
      watch_ != nullptr && watch_->step() < kReleaseStep ? watch_->step() : kReleaseStep;
  const char* turned_ = text_.data();  // where the last turn was taken
  // Where the open subentry's payload bytes go: the entry block, or, for a compressed kind,
  // its engine's input in the payload batch.
  OutputBlock* body_ = &blocks_;
  bool compressed_ = false;  // the open subentry is of a compressed kind
  CompressedBodies compressedBodies_;
  const std::uint64_t limit_ = dataFileLimit();
  const char* released_ = text_.data();  // the pages before this were handed back
  PageReleaser pages_;
  bool entryOpen_ = false;
  bool subentryOpen_ = false;
  SubentryType type_ = SubentryType::kInvalid;
  long long formatCount_ = 0;
  std::size_t lengthAt_ = 0;  // where the open subentry's length goes
  FieldList fields_;
  std::string defineNames_;
  std::vector<Define> defines_;
};

}  // namespace mrnx::driver::route

#endif  // MRNX_DRIVER_ONE_PASS_ROUTE_H_
