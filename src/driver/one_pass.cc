// Compiling a definition file in one reading. A compressed subentry's payload bytes go to the
// payload batches, where its engine's input is gathered, instead of into the entry block.
#include "driver/one_pass.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "deffile/ascii.h"
#include "deffile/common_lines.h"
#include "deffile/line_reader.h"
#include "deffile/line_scanner.h"
#include "driver/common_values.h"
#include "driver/compressed_bodies.h"
#include "driver/field_type.h"
#include "driver/line_rules.h"
#include "driver/number_rule.h"
#include "driver/page_release.h"
#include "driver/size_guard.h"
#include "driver/string_lines.h"
#include "driver/subentry_type.h"
#include "driver/text_file_reader.h"

namespace mrnx::driver {
namespace {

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

bool isPlain(SubentryType type) {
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
        compressedBodies_(output.payloads, threads) {
    if (watch != nullptr) lines_.watchConditions(watch);
  }

  bool run();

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
  bool endCompressed();
  bool finishPayloads();
  [[gnu::always_inline]] inline bool string(std::string_view text);
  bool includeFile();
  bool values(Command command, int count);
  bool format(int count);
  bool define();
  bool record(int count);
  // The DEFINE of the open subentry that `token` names, first defined first; null for none.
  [[gnu::always_inline]] inline const Define* findDefine(std::string_view token) const;
  void closeEntry();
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
  bool entryOpen_ = false;
  bool subentryOpen_ = false;
  SubentryType type_ = SubentryType::kInvalid;
  long long formatCount_ = 0;
  std::size_t lengthAt_ = 0;  // where the open subentry's length goes
  FieldList fields_;
  std::string defineNames_;
  std::vector<Define> defines_;
};

bool OnePass::run() {
  // Plain payloads are seldom longer than their lines: room for that moves nothing later.
  blocks_.reserve(text_.size() + kLineRoom);
  // A watch is shown the scanner's tokens of each line: only without one are common lines
  // read quickly.
  const bool quick = watch_ == nullptr;
  for (;;) {
    Quick done = Quick::kDeclined;
    if (quick) {
      // The common lines in a row, up to the next turn or to kPlainReach before the end of
      // the text, with no other test between two.
      const auto left = static_cast<std::size_t>(lines_.end() - lines_.position());
      const auto read = static_cast<std::size_t>(lines_.position() - turned_);
      const std::size_t reach =
          std::min(left < kPlainReach ? 0 : left - kPlainReach, read < step_ ? step_ - read : 0);
      for (const char* const stop = lines_.position() + reach;
           lines_.position() < stop && (done = commonLine()) == Quick::kTaken;) {
      }
      if (done == Quick::kFailed) return false;
    }
    if (done != Quick::kTaken) {
      const deffile::LineKind kind = lines_.nextTaken();
      if (kind == deffile::LineKind::kEnd) break;
      if (kind != deffile::LineKind::kTaken || !handleLine()) return false;
    }
    // With a watch, every line takes this turn.
    if (static_cast<std::size_t>(lines_.position() - turned_) >= step_ && !stepTaken()) {
      return false;
    }
  }
  // A subentry open at the end is pass two's fault.
  if (subentryOpen_ || !releaseRead()) return false;
  closeEntry();
  return finishPayloads();
}

// Waits for the compressed payloads; an engine's fault, or a data file past the guard with
// them, is for the two passes to report.
bool OnePass::finishPayloads() {
  std::uint64_t payloadBytes;
  if (!compressedBodies_.finish(&payloadBytes)) return false;
  return datafile::indexEnd(output_.entryStarts.size()) + blocks_.size() + payloadBytes <= limit_;
}

// The mapped text already read is not read again: its pages can go, once the watch saw them.
bool OnePass::releaseRead() {
  const auto size = static_cast<std::size_t>(lines_.position() - released_);
  if (watch_ != nullptr && !watch_->textRead(std::string_view(released_, size))) return false;
  releasePages(const_cast<char*>(released_), size);
  released_ = lines_.position();
  return true;
}

// The turn taken after a line once a step of text was read since the last: the watch is shown
// the line, and the text read is handed back every kReleaseStep.
bool OnePass::stepTaken() {
  turned_ = lines_.position();
  if (watch_ != nullptr &&
      !watch_->lineTaken(lines_, subentryOpen_ ? type_ : SubentryType::kInvalid)) {
    return false;
  }
  return static_cast<std::size_t>(lines_.position() - released_) < kReleaseStep || releaseRead();
}

bool OnePass::handleLine() {
  const int count = lines_.count();
  const Command command = lines_.command();
  switch (command) {
    case Command::kVersion:
      // Inside a subentry body, pass two stops at it.
      if (count != 2 || subentryOpen_) return false;
      output_.version = parseDecimal(lines_.token(1));
      return true;
    case Command::kEntry:
      if (count != 1 || subentryOpen_) return false;
      return openEntry();
    case Command::kEndent:
      if (count != 1 || subentryOpen_ || !entryOpen_) return false;
      entryOpen_ = false;
      return true;
    case Command::kSubentry:
      if (!entryOpen_ || count < 2 || subentryOpen_) return false;
      return openSubentry(subentryTypeFromKeyword(lines_.token(1), compression_));
    case Command::kEndsub:
      if (count != 1 || !subentryOpen_) return false;
      return endSubentry();
    // Each data command on its own, so that its rules fold to the tests it needs.
    case Command::kString: return placed(Command::kString, count) && string(lines_.token(1));
    case Command::kDb: return placed(Command::kDb, count) && values(Command::kDb, count);
    case Command::kDw: return placed(Command::kDw, count) && values(Command::kDw, count);
    case Command::kDd: return placed(Command::kDd, count) && values(Command::kDd, count);
    case Command::kDdu: return placed(Command::kDdu, count) && values(Command::kDdu, count);
    case Command::kFormat: return placed(Command::kFormat, count) && format(count);
    case Command::kDefine: return placed(Command::kDefine, count) && define();
    case Command::kData: return placed(Command::kData, count) && record(count);
    case Command::kStrfile: return placed(Command::kStrfile, count) && includeFile();
    case Command::kUnknown: break;
  }
  return false;
}

// The common lines, under the rules handleLine() applies to them: a line those rules refuse
// is declined too, for handleLine() to refuse it.
OnePass::Quick OnePass::commonLine() {
  using deffile::firstBytes;
  using deffile::textWord;
  const char* const p = lines_.position();
  // The words are matched and the numbers read in little-endian order; the line lies at
  // least kPlainReach bytes before the end of the text.
  if (!deffile::kWordScan) return Quick::kDeclined;
  const std::uint64_t word = deffile::detail::wordAt(p);
  const char* next;
  bool done = true;
  // By the first letter, then by the words.
  switch (p[0]) {
    case 'E': {
      const deffile::BareLine bare = deffile::bareLine(word);
      next = p + bare.size;
      if (bare.command == Command::kEntry) {
        if (subentryOpen_) return Quick::kDeclined;
        done = openEntry();
      } else if (bare.command == Command::kEndsub) {
        if (!subentryOpen_) return Quick::kDeclined;
        done = endSubentry();
      } else if (bare.command == Command::kEndent) {
        if (subentryOpen_ || !entryOpen_) return Quick::kDeclined;
        entryOpen_ = false;
      } else {
        return Quick::kDeclined;
      }
      break;
    }
    case 'S':
      if (word == textWord("SUBENTRY") && p[8] == ' ') {
        const std::size_t size = deffile::subentryKind(p + 9);
        if (size == 0 || !entryOpen_ || subentryOpen_) return Quick::kDeclined;
        next = p + 9 + size + 1;
        // The plain kinds in capitals at once, any other by its keyword.
        const std::uint64_t kind = deffile::detail::wordAt(p + 9);
        SubentryType type;
        if (size == 6 && firstBytes(kind, 6) == textWord("STRING")) {
          type = SubentryType::kString;
        } else if (size == 7 && firstBytes(kind, 7) == textWord("RAWDATA")) {
          type = SubentryType::kRawData;
        } else if (size == 9 && kind == textWord("FORMATTE") && p[17] == 'D') {
          type = SubentryType::kFormatted;
        } else {
          type = subentryTypeFromKeyword(std::string_view(p + 9, size), compression_);
        }
        done = openSubentry(type);
      } else if (word == textWord("STRING \"") || word == textWord("STRING {")) {
        if (!subentryOpen_ || !holdsStrings(type_) || blocks_.size() > limit_ ||
            body_->size() > limit_) {
          return Quick::kDeclined;
        }
        std::string_view text;
        if (p[7] == '{') {
          if (p[8] != '}' || p[9] != '\n') return Quick::kDeclined;
          next = p + 10;
          text = "{}";
        } else if (!deffile::quotedString(p + 8, &text, &next)) {
          return Quick::kDeclined;
        }
        done = string(text);
      } else {
        return Quick::kDeclined;
      }
      break;
    case 'D':
      switch (firstBytes(word, 3)) {
        case textWord("DB "): return commonValues<1>(p + 3);
        case textWord("DW "): return commonValues<2>(p + 3);
        case textWord("DD "): return commonValues<4>(p + 3);
        case textWord("DDU"): return p[3] == ' ' ? commonValues<4>(p + 4) : Quick::kDeclined;
        default: break;
      }
      if (firstBytes(word, 5) == textWord("DATA ")) {
        if (commonRecord(p + 5, &next) == Quick::kDeclined) return Quick::kDeclined;
      } else if (firstBytes(word, 7) == textWord("DEFINE ")) {
        if (commonDefine(p + 7, &next) == Quick::kDeclined) return Quick::kDeclined;
      } else {
        return Quick::kDeclined;
      }
      break;
    case 'F':
      if (firstBytes(word, 7) != textWord("FORMAT ") ||
          commonFormat(p + 7, &next) == Quick::kDeclined) {
        return Quick::kDeclined;
      }
      break;
    default: return Quick::kDeclined;
  }
  if (!done) return Quick::kFailed;
  lines_.moveTo(next);
  return Quick::kTaken;
}

template <int width>
OnePass::Quick OnePass::commonValues(const char* values) {
  if (!subentryOpen_ || !holdsRawData(type_) || blocks_.size() > limit_ || body_->size() > limit_) {
    return Quick::kDeclined;
  }
  const char* next;
  char* const end = driver::commonValues<width>(values, body_->room(kLineRoom), &next);
  if (end == nullptr) return Quick::kDeclined;
  body_->used(end);
  lines_.moveTo(next);
  return Quick::kTaken;
}

// The fields of a FORMAT line, each a plain token a single blank from the next. A second
// FORMAT, which format() refuses, is declined before anything changes.
OnePass::Quick OnePass::commonFormat(const char* fields, const char** next) {
  if (!subentryOpen_ || !holdsRecords(type_) || blocks_.size() > limit_ || body_->size() > limit_ ||
      formatCount_ != 0) {
    return Quick::kDeclined;
  }
  const char* const line = fields - 7;
  fields_.clear();  // format() clears them again if the line is declined
  for (const char* p = fields;;) {
    const std::size_t size = deffile::plainToken(p);
    FieldType type;
    if (size == 0 || !fieldTypeFromKeyword(std::string_view(p, size), &type)) {
      return Quick::kDeclined;
    }
    fields_.add(type);
    p += size;
    if (p - line > static_cast<std::ptrdiff_t>(deffile::detail::kLongestLine)) {
      return Quick::kDeclined;
    }
    if (*p == '\n') {
      *next = p + 1;
      break;
    }
    if (*p++ != ' ') return Quick::kDeclined;
  }
  formatCount_ = 1;
  return Quick::kTaken;
}

// A DEFINE line's name, a plain token, and its value, a decimal number.
OnePass::Quick OnePass::commonDefine(const char* name, const char** next) {
  if (!subentryOpen_ || !holdsRecords(type_) || blocks_.size() > limit_ || body_->size() > limit_) {
    return Quick::kDeclined;
  }
  const std::size_t size = deffile::plainToken(name);
  if (size == 0 || name[size] != ' ') return Quick::kDeclined;
  const char* p = name + size + 1;
  std::uint32_t value;
  if (!commonDecimal(&p, &value) || *p != '\n' ||
      p - (name - 7) > static_cast<std::ptrdiff_t>(deffile::detail::kLongestLine)) {
    return Quick::kDeclined;
  }
  defines_.push_back({defineNames_.size(), size, static_cast<std::int32_t>(value)});
  defineNames_.append(name, size);
  *next = p + 1;
  return Quick::kTaken;
}

// A DATA line's values, plain tokens a single blank apart, one for each field, read as
// record() reads them; a line record() refuses is declined.
OnePass::Quick OnePass::commonRecord(const char* values, const char** next) {
  if (!subentryOpen_ || !holdsRecords(type_) || blocks_.size() > limit_ || body_->size() > limit_ ||
      formatCount_ == 0) {
    return Quick::kDeclined;
  }
  const char* const line = values - 5;
  char* const first = body_->room(kLineRoom);
  char* at = first;
  const char* p = values;
  for (std::size_t i = 0;; ++i) {
    const std::size_t size = deffile::plainToken(p);
    if (size == 0 || i >= fields_.size()) return Quick::kDeclined;
    if (const FieldType field = fields_[i]; field != FieldType::kIgnore) {
      const std::string_view token(p, size);
      std::uint32_t value;
      if (deffile::isDecimalDigit(p[0]) || p[0] == '-' || p[0] == '+') {
        // The commonest numbers at once, any other through the number rule.
        const char* end = p;
        if (!commonDecimal(&end, &value) || end != p + size) value = parseNumber(token, false);
      } else if (const Define* found = findDefine(token); found != nullptr) {
        value = static_cast<std::uint32_t>(found->value);
      } else {
        return Quick::kDeclined;
      }
      at = putField(at, field, value);
    }
    p += size;
    if (p - line > static_cast<std::ptrdiff_t>(deffile::detail::kLongestLine)) {
      return Quick::kDeclined;
    }
    if (*p == '\n') {
      if (i + 1 != fields_.size()) return Quick::kDeclined;
      break;
    }
    if (*p++ != ' ') return Quick::kDeclined;
  }
  body_->used(at);
  *next = p + 1;
  return Quick::kTaken;
}

void OnePass::closeEntry() {
  if (output_.entryStarts.empty()) return;
  blocks_.patchLe32(output_.entryStarts.back(), output_.subentryCounts.back());
}

bool OnePass::openEntry() {
  closeEntry();
  blocks_.handOff();  // nothing before an entry's start is patched again
  if (output_.entryStarts.size() == datafile::kMaxFileSize / datafile::kSlotSize) return false;
  output_.entryStarts.push_back(static_cast<std::uint32_t>(blocks_.size()));
  output_.subentryCounts.push_back(0);
  char* at = blocks_.room(datafile::kSubentryCountSize);
  datafile::encodeLe32(at, 0);  // the count, patched when the entry ends
  blocks_.used(at + datafile::kSubentryCountSize);
  entryOpen_ = true;
  return true;
}

bool OnePass::openSubentry(SubentryType type) {
  if (type == SubentryType::kInvalid) return false;
  // The entry block's offsets are 32 bits: past the guard the two passes report it.
  if (blocks_.size() > limit_) return false;
  ++output_.subentryCounts.back();
  char* at = blocks_.room(datafile::kRecordHeaderSize);
  datafile::encodeLe16(at, datafile::codeOf(writtenType(type)));
  datafile::encodeLe32(at + datafile::kTypeCodeSize, 0);  // the length, patched at ENDSUB
  lengthAt_ = blocks_.size() + datafile::kTypeCodeSize;
  blocks_.used(at + datafile::kRecordHeaderSize);
  subentryOpen_ = true;
  type_ = type;
  fields_.clear();
  defineNames_.clear();
  defines_.clear();
  compressed_ = !isPlain(type);
  if (compressed_) {
    body_ = &compressedBodies_.open(type, blocks_);
  } else {
    body_ = &blocks_;
  }
  return true;
}

bool OnePass::endSubentry() {
  if (compressed_) {
    if (!endCompressed()) return false;
  } else {
    blocks_.patchLe32(
        lengthAt_, static_cast<std::uint32_t>(blocks_.size() - lengthAt_ - datafile::kLengthSize));
  }
  subentryOpen_ = false;
  formatCount_ = 0;
  return true;
}

// The payload goes right behind the subentry's length, which the payload's size fills in.
bool OnePass::endCompressed() {
  // A block past 2^32 - 1 bytes is more than its compressor takes.
  if (compressedBodies_.openSize() > limit_) return false;
  compressedBodies_.close(blocks_.size());
  body_ = &blocks_;
  compressed_ = false;
  return true;
}

bool OnePass::string(std::string_view text) {
  if (text == "{}") text = {};
  // A byte outside an LZW kind's set is the engine's fault, which the two passes report.
  if (compressedBodies_.rejects(text)) return false;
  char* at = body_->room(kLineRoom);
  if (!text.empty()) std::memcpy(at, text.data(), text.size());  // {} comes without storage
  at += text.size();
  *at = '\0';
  body_->used(at + 1);
  return true;
}

// The strings of a STRFILE line, one per read of the file it names, as the two passes take
// them; a file that cannot be read, or more than the guard allows, is theirs to report.
bool OnePass::includeFile() {
  TextFileReader reader;
  if (!reader.open(std::string(lines_.token(1)))) return false;
  char piece[deffile::kIncludeBufferSize];
  std::uint64_t fed = 0;
  for (std::size_t n; (n = reader.readLine(piece, sizeof piece)) > 0;) {
    if (watch_ != nullptr && !watch_->includeRead(piece, n)) return false;
    const auto [text, length] = includeString(piece);
    fed += length + 1;
    if (fed > limit_ || blocks_.size() > limit_ || body_->size() > limit_) return false;
    if (compressedBodies_.rejects(text)) return false;
    char* at = body_->room(text.size() + 1);
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    body_->used(at + text.size() + 1);
  }
  return !reader.failed();
}

bool OnePass::values(Command command, int count) {
  char* at = body_->room(kLineRoom);
  switch (command) {
    case Command::kDb:
      for (int i = 1; i < count; ++i)
        *at++ = static_cast<char>(parseNumber(lines_.token(i), false));
      break;
    case Command::kDw:
      for (int i = 1; i < count; ++i, at += 2) {
        datafile::encodeLe16(at, static_cast<std::uint16_t>(parseNumber(lines_.token(i), false)));
      }
      break;
    default:
      for (int i = 1; i < count; ++i, at += 4) {
        datafile::encodeLe32(at, parseNumber(lines_.token(i), command == Command::kDdu));
      }
      break;
  }
  body_->used(at);
  return true;
}

bool OnePass::define() {
  const std::string_view name = lines_.token(1);
  defines_.push_back({defineNames_.size(), name.size(), parseDecimal(lines_.token(2))});
  defineNames_.append(name);
  return true;
}

bool OnePass::format(int count) {
  if (++formatCount_ > 1) return false;
  fields_.clear();
  for (int i = 1; i < count; ++i) {
    FieldType type;
    if (!fieldTypeFromKeyword(lines_.token(i), &type)) return false;
    fields_.add(type);
  }
  return true;
}

bool OnePass::record(int count) {
  if (formatCount_ == 0 || static_cast<std::size_t>(count - 1) != fields_.size()) return false;
  char* at = body_->room(kLineRoom);
  for (int i = 1; i < count; ++i) {
    const FieldType field = fields_[i - 1];
    if (field == FieldType::kIgnore) continue;
    const std::string_view token = lines_.token(i);
    const char first = token.empty() ? '\0' : token[0];
    std::uint32_t value;
    if (deffile::isDecimalDigit(first) || first == '-' || first == '+') {
      value = parseNumber(token, false);
    } else {
      const Define* found = findDefine(token);
      if (found == nullptr) return false;
      value = static_cast<std::uint32_t>(found->value);
    }
    at = putField(at, field, value);
  }
  body_->used(at);
  return true;
}

const Define* OnePass::findDefine(std::string_view token) const {
  for (const Define& d : defines_) {
    if (deffile::equalsIgnoreCase(std::string_view(defineNames_).substr(d.at, d.size), token)) {
      return &d;
    }
  }
  return nullptr;
}

}  // namespace

bool compileInOnePass(std::string_view text, bool compression, const deffile::SymbolList& symbols,
                      OnePassOutput* output, OnePassWatch* watch, unsigned threads) {
  OnePass pass(text, compression, symbols, *output, watch, threads < 1 ? 1 : threads);
  if (pass.run()) return true;
  output->payloads.reset();  // the workers end, and write nothing more
  return false;
}

}  // namespace mrnx::driver
