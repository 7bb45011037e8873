// The small-payload decoder, step for step the engine's whole-stream decode: a code of the
// width in force, least significant bit first; its string copied from where it first stood
// in the output; then the learning cursor walks that string as the encoder's did, so both
// dictionaries give the same codes at the same points.
#include "lzw/small_payload_decoder.h"

#include <algorithm>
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
  std::uint32_t next = seeded;
  std::uint32_t width = d.seedWidth(seeding);
  std::uint32_t widthLimit = 1u << width;
  std::uint32_t remaining = count;
  std::uint16_t cursor = kNoNode;
  CodeReader reader{codes};
  const std::size_t base = out->size();
  std::size_t end = base;  // the decoded bytes end here; out holds room beyond
  DecodeRun run;

  // giveCode: the new entry, the cursor's string followed by the byte at `at` of the output,
  // ends there.
  auto give = [&](std::uint16_t parent, std::uint8_t b, std::size_t at) {
    const auto made = static_cast<std::uint16_t>(next++);
    d.add(d.hintOf(parent, seeded), parent, b, made, seeded);
    if (made >= widthLimit) {
      ++width;
      widthLimit <<= 1;
    }
    const std::uint32_t parentDepth = parent < seeded ? 1 : depth_[parent];
    origin_[made] = static_cast<std::uint16_t>(at - parentDepth);
    depth_[made] = static_cast<std::uint16_t>(parentDepth + 1);
  };

  while (remaining > 0) {
    run.codeStart = reader.readPos;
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
    if (end + length > out->size()) {
      // Room doubles with what was decoded, never past the count.
      const std::size_t produced = end - base;
      out->resize(base + std::min<std::size_t>(
                             produced + remaining,
                             std::max<std::size_t>(produced + length, produced * 2 + 64)));
    }
    std::uint8_t* const text = out->data() + end;
    const std::size_t position = end - base;
    if (code < seeded) {
      text[0] = seedNodes[code].byteValue;
    } else {
      std::memmove(text, out->data() + base + origin_[code], length);
    }
    end += length;
    remaining -= length;

    // Then it is learned; the first string only places the cursor.
    if (cursor == kNoNode) {
      cursor = static_cast<std::uint16_t>(code);
      continue;
    }
    if (d.childOf(cursor, text[0], seeded) == kNoNode) {
      // The cursor cannot take the first byte: that one entry is made, and the walk then
      // only goes down the decoded string's own path to its node.
      give(cursor, text[0], position);
      cursor = static_cast<std::uint16_t>(code);
      continue;
    }
    for (std::uint32_t j = 0; j < length; ++j) {
      const std::uint16_t child = d.childOf(cursor, text[j], seeded);
      if (child != kNoNode) {
        cursor = child;
      } else {
        give(cursor, text[j], position + j);
        cursor = top[text[j]];
      }
    }
  }

  out->resize(end);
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
