// Compiling a definition file in one reading: the route's run over the lines, the general
// line handlers and the subentry steps. A compressed subentry's payload bytes go to the
// payload batches, where its engine's input is gathered, instead of into the entry block.
#include "driver/one_pass.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "deffile/ascii.h"
#include "deffile/line_reader.h"
#include "deffile/line_scanner.h"
#include "driver/field_type.h"
#include "driver/line_rules.h"
#include "driver/number_rule.h"
#include "driver/one_pass_quick_lines.h"
#include "driver/one_pass_route.h"
#include "driver/page_release.h"
#include "driver/string_lines.h"
#include "driver/subentry_type.h"
#include "driver/text_file_reader.h"

namespace mrnx::driver::route {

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
  pages_.release(const_cast<char*>(released_), size);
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
  if (!compressedBodies_.close(blocks_.size())) return false;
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

}  // namespace mrnx::driver::route

namespace mrnx::driver {

bool compileInOnePass(std::string_view text, bool compression, const deffile::SymbolList& symbols,
                      OnePassOutput* output, OnePassWatch* watch, unsigned threads) {
  route::OnePass pass(text, compression, symbols, *output, watch, threads < 1 ? 1 : threads);
  if (pass.run()) return true;
  output->payloads.reset();  // the workers end, and write nothing more
  return false;
}

}  // namespace mrnx::driver
