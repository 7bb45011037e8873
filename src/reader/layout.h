// The framing of a data file: header, index slots, entry blocks and subentry records, as
// found by walking the bytes. DataFile keeps the layout of a sound file; the whole-file check
// walks a damaged one and keeps every record it could frame.
#ifndef MRNX_READER_LAYOUT_H_
#define MRNX_READER_LAYOUT_H_

#include <cstdint>
#include <span>
#include <vector>

#include "datafile/format.h"
#include "reader/problem.h"

namespace mrnx::reader {

struct Subentry {
  std::uint32_t entry = 0;  // entry number, from 1
  std::uint32_t index = 0;  // subentry number within the entry, from 1
  std::uint32_t recordOffset = 0;
  std::uint16_t typeCode = 0;
  std::uint32_t storedLength = 0;        // the payload length field L
  std::uint32_t uncompressedLength = 0;  // U for compressed codes (0 when L < 4); L otherwise

  std::uint32_t payloadOffset() const { return recordOffset + datafile::kPayloadOffset; }
};

struct Entry {
  std::uint32_t number = 0;
  std::uint32_t offset = 0;  // the slot's value: where the subentry count lies
  std::vector<Subentry> subentries;
};

struct Layout {
  std::int32_t version = 0;
  std::uint32_t entryCount = 0;  // K as stored
  std::vector<Entry> entries;    // one per slot that could be read; complete when no problem
};

// Walks `bytes` and fills `layout`, appending a Problem for every fault of the framing: the
// header, each slot, each count, each record header and length, unknown codes and compressed
// payloads shorter than 4 bytes. With `stopAtFirst` it returns after the first fault. Returns
// true when no fault was found. Reads only inside `bytes`, takes time in proportion to their
// size and reserves no more records than the bytes can hold.
[[nodiscard]] bool scanLayout(std::span<const std::uint8_t> bytes, bool stopAtFirst, Layout* layout,
                              std::vector<Problem>* problems);

}  // namespace mrnx::reader

#endif  // MRNX_READER_LAYOUT_H_
