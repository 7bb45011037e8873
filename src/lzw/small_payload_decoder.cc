// The small-payload decoder, step for step the engine's whole-stream decode: a code of the
// width in force, least significant bit first; its string copied from where it first stood
// in the output; then the learning cursor walks that string as the encoder's did, so both
// dictionaries give the same codes at the same points.
#include "lzw/small_payload_decoder.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "lzw/code_bits.h"

namespace mrnx::lzw {

SmallPayloadDecoder::SmallPayloadDecoder() = default;

DecodeRun SmallPayloadDecoder::decode(std::span<const std::uint8_t> codes, std::uint16_t mode,
                                      std::uint32_t count, std::vector<std::uint8_t>* out) {
  SmallDictionary& d = dictionary_;
  d.start();
  const int seeding = mode <= 3 ? mode : 0;
  const std::uint32_t seeded = d.seedCount(seeding);
  const std::uint16_t* const top = d.topLevel(seeding);
  const CompNode* const seedNodes = d.seedNodes(seeding);
  std::uint32_t* const rows = d.rows();
  const std::uint32_t rowCurrent = d.rowCurrent();
  std::uint32_t next = seeded;
  std::uint32_t width = d.seedWidth(seeding);
  std::uint32_t widthLimit = 1u << width;
  std::uint32_t remaining = count;
  std::uint16_t cursor = kNoNode;
  CodeReader reader{codes};
  // The decoded bytes go to text_ first, and to *out once decoding stops: every scalar of
  // the loop then stays in a register, which bytes written through *out would not let be.
  std::uint8_t* const text = text_;
  std::uint32_t end = 0;
  DecodeRun run;

  // giveCode: the new entry, the cursor's string followed by the byte at `at` of the output,
  // ends there.
  auto give = [&](std::uint16_t parent, std::uint8_t b, std::uint32_t at) {
    const auto made = static_cast<std::uint16_t>(next++);
    std::uint32_t parentDepth = 1;
    if (parent < seeded) {
      rows[std::uint32_t{parent} << 8 | b] = rowCurrent | made;
    } else {
      d.add(d.hintOf(parent, seeded), parent, b, made, seeded);
      parentDepth = depth_[parent];
    }
    if (made >= widthLimit) {
      ++width;
      widthLimit <<= 1;
    }
    origin_[made] = static_cast<std::uint16_t>(at - parentDepth);
    depth_[made] = static_cast<std::uint16_t>(parentDepth + 1);
  };
  auto childOf = [&](std::uint16_t parent, std::uint8_t b) {
    if (parent < seeded) {
      const std::uint32_t entry = rows[std::uint32_t{parent} << 8 | b];
      return entry >= rowCurrent ? static_cast<std::uint16_t>(entry) : kNoNode;
    }
    return d.childOf(parent, b, seeded);
  };

  while (remaining > 0) {
    run.codeStart = reader.readPos;
    if (cursor < seeded) {
      // A run of one-byte strings, each the cursor of the next: a seeded code, whose byte
      // the cursor cannot take unless that entry was just made, gives the one entry of the
      // cursor's row for it. The codes are taken here while they are seeded ones.
      while (remaining > 0) {
        run.codeStart = reader.readPos;
        while (reader.held < width && reader.readPos < codes.size()) {
          reader.bits |= std::uint64_t{codes[reader.readPos++]} << reader.held;
          reader.held += 8;
        }
        if (reader.held < width) break;  // the stream ends: the general step says so
        const auto code = static_cast<std::uint32_t>(reader.bits & ((1u << width) - 1));
        if (code >= seeded) break;
        std::uint32_t& entry = rows[std::uint32_t{cursor} << 8 | seedNodes[code].byteValue];
        if (entry >= rowCurrent) break;
        reader.bits >>= width;
        reader.held -= width;
        const std::uint8_t b = seedNodes[code].byteValue;
        text[end] = b;
        const auto made = static_cast<std::uint16_t>(next++);
        entry = rowCurrent | made;
        origin_[made] = static_cast<std::uint16_t>(end - 1);
        depth_[made] = 2;
        if (made >= widthLimit) {
          ++width;
          widthLimit <<= 1;
        }
        ++end;
        --remaining;
        cursor = static_cast<std::uint16_t>(code);
      }
      if (remaining == 0) break;
    }
    std::uint32_t code;
    if (!reader.take(width, &code)) {
      run.streamEnded = true;
      break;
    }
    if (code >= next) {
      run.fault = DecodeFault::kUnknownCode;
      break;
    }
    const std::uint32_t length = code < seeded ? 1 : depth_[code];
    if (length > remaining) {
      run.fault = DecodeFault::kPastCount;
      break;
    }
    const std::uint32_t position = end;
    if (code < seeded) {
      text[position] = seedNodes[code].byteValue;
    } else {
      std::memcpy(text + position, text + origin_[code], length);  // an earlier stretch
    }
    end += length;
    remaining -= length;

    // Then it is learned; the first string only places the cursor.
    const std::uint8_t first = text[position];
    if (cursor == kNoNode) {
      cursor = static_cast<std::uint16_t>(code);
      continue;
    }
    if (childOf(cursor, first) == kNoNode) {
      // The cursor cannot take the first byte: that one entry is made, and the walk then
      // only goes down the decoded string's own path to its node.
      give(cursor, first, position);
      cursor = static_cast<std::uint16_t>(code);
      continue;
    }
    for (std::uint32_t j = 0; j < length; ++j) {
      const std::uint8_t b = text[position + j];
      const std::uint16_t child = childOf(cursor, b);
      if (child != kNoNode) {
        cursor = child;
      } else {
        give(cursor, b, position + j);
        cursor = top[b];
      }
    }
  }

  out->insert(out->end(), text, text + end);
  run.readPos = reader.readPos;
  run.spareBits = static_cast<std::uint32_t>(reader.bits);
  return run;
}

namespace {

// The kept decoders, behind one lock. One that finds the shelf full when it comes back is
// released, so the shelf never allocates.
struct Shelf {
  static constexpr std::size_t kKept = 16;
  std::mutex mutex;
  std::unique_ptr<SmallPayloadDecoder> kept[kKept];
  std::size_t count = 0;
};

Shelf& shelf() {
  static Shelf instance;
  return instance;
}

}  // namespace

SmallDecoderLease::SmallDecoderLease() {
  {
    Shelf& s = shelf();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.count > 0) decoder_ = std::move(s.kept[--s.count]);
  }
  if (decoder_ == nullptr) decoder_ = std::make_unique<SmallPayloadDecoder>();
}

SmallDecoderLease::~SmallDecoderLease() {
  Shelf& s = shelf();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.count < Shelf::kKept) s.kept[s.count++] = std::move(decoder_);
}

}  // namespace mrnx::lzw
