// Compressed payloads written among the reader's bytes as each batch is made, against the
// same payloads put together once all are made: random runs of framing, plain bytes and
// compressed jobs of both engines, handed over in pieces of random size, in batches of a few
// jobs, on no worker and on several, must give the same bytes and the same moved offsets;
// an engine's fault in a batch after others were written stops the writing before it.
#include "driver/payload_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "driver/deferred_payloads.h"

namespace mrnx::driver {
namespace {

class Gathered final : public BlockTaker, public PieceSink {
 public:
  void take(std::string_view bytes) override { text.append(bytes); }
  void put(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// One run of the reader: what it writes itself, and where each job stands.
struct ReaderRun {
  std::string reader;
  struct Job {
    PayloadEngine engine;
    std::uint16_t mode;
    std::string input;
    std::uint64_t position;
  };
  std::vector<Job> jobs;
  std::vector<std::size_t> handOffs;  // the reader's bytes are handed over up to each
};

// `faultAt`: the job given a byte outside its LZW mode's set, or -1.
ReaderRun randomRun(unsigned seed, int faultAt) {
  std::mt19937 random(seed);
  const auto pick = [&random](int n) { return static_cast<int>(random() % unsigned(n)); };
  ReaderRun run;
  run.reader = std::string(static_cast<std::size_t>(pick(40)), 'h');  // before the first job
  const int jobs = 20 + pick(60);
  for (int j = 0; j < jobs; ++j) {
    if (pick(3) == 0) run.reader += std::string(static_cast<std::size_t>(pick(300)), 'p');
    // A subentry's type and its length, filled in when written.
    run.reader += std::string("tl\0\0\0\0", 6);
    ReaderRun::Job job{pick(2) == 0 ? PayloadEngine::kLzss : PayloadEngine::kLzw,
                       static_cast<std::uint16_t>(1), "", run.reader.size()};
    const int strings = 1 + pick(j % 9 == 0 ? 80 : 4);  // now and then past the small encoders
    for (int s = 0; s < strings; ++s) job.input += "STRING_" + std::to_string(pick(500)) + '\0';
    if (j == faultAt) {
      job.engine = PayloadEngine::kLzw;
      job.input.insert(0, "lower");
    }
    run.jobs.push_back(job);
    // The reader hands its bytes over only between subentries.
    if (pick(4) == 0) run.handOffs.push_back(run.reader.size());
  }
  run.reader += std::string(static_cast<std::size_t>(pick(40)), 't');
  return run;
}

// Feeds `run` to `payloads`, streamed into `into` or held.
void feed(const ReaderRun& run, DeferredPayloads& payloads, Gathered* streamedInto) {
  if (streamedInto != nullptr) payloads.streamTo(*streamedInto, 0);
  std::size_t handed = 0;
  std::size_t nextHandOff = 0;
  for (const ReaderRun::Job& job : run.jobs) {
    payloads.input().append(job.input);
    payloads.submit(job.engine, job.mode, job.position);
    if (streamedInto == nullptr) continue;
    while (nextHandOff < run.handOffs.size() && run.handOffs[nextHandOff] <= job.position) {
      const std::size_t to = run.handOffs[nextHandOff++];
      payloads.take(std::string_view(run.reader).substr(handed, to - handed));
      handed = to;
    }
  }
  payloads.finish();
  if (streamedInto != nullptr && !payloads.faulted()) {
    payloads.endStream(std::string_view(run.reader).substr(handed));
  }
}

TEST(PayloadStream, WritesWhatPuttingTogetherWrites) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    const ReaderRun run = randomRun(seed, -1);
    DeferredPayloads::setBatchSizeForTests(1 + seed % 4, 200);
    DeferredPayloads held(0);
    feed(run, held, nullptr);
    Gathered whole;
    held.putTogether(run.reader, 0, whole);
    for (const unsigned workers : {0u, 3u}) {
      DeferredPayloads streamed(workers);
      Gathered written;
      feed(run, streamed, &written);
      ASSERT_FALSE(streamed.faulted());
      EXPECT_EQ(streamed.payloadBytes(), held.payloadBytes()) << "seed " << seed;
      ASSERT_EQ(written.text, whole.text) << "seed " << seed << ", workers " << workers;
      DeferredPayloads::Shift a(held);
      DeferredPayloads::Shift b(streamed);
      for (std::uint64_t offset = 0; offset <= run.reader.size(); offset += 7)
        ASSERT_EQ(a.moved(offset), b.moved(offset)) << "seed " << seed << ", offset " << offset;
    }
    DeferredPayloads::setBatchSizeForTests(0, 0);
  }
}

TEST(PayloadStream, StopsBeforeAFaultedBatch) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    const int faultAt = 10 + static_cast<int>(seed % 7);
    const ReaderRun run = randomRun(seed, faultAt);
    DeferredPayloads::setBatchSizeForTests(2, 200);
    DeferredPayloads held(0);
    feed(run, held, nullptr);
    Gathered whole;
    held.putTogether(run.reader, 0, whole);
    // Where the faulted job's length stands in the data file.
    DeferredPayloads::Shift shift(held);
    const std::uint64_t faultLength =
        shift.moved(run.jobs[static_cast<std::size_t>(faultAt)].position - 4);
    for (const unsigned workers : {0u, 3u}) {
      DeferredPayloads streamed(workers);
      Gathered written;
      feed(run, streamed, &written);
      EXPECT_TRUE(streamed.faulted()) << "seed " << seed;
      EXPECT_LE(written.text.size(), faultLength) << "seed " << seed << ", workers " << workers;
      // The batches before were written as they were made.
      EXPECT_GT(written.text.size(), run.jobs[2].position) << "seed " << seed;
      EXPECT_EQ(written.text, whole.text.substr(0, written.text.size()))
          << "seed " << seed << ", workers " << workers;
    }
    DeferredPayloads::setBatchSizeForTests(0, 0);
  }
}

}  // namespace
}  // namespace mrnx::driver
