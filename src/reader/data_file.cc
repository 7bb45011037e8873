// Opening a data file: the bytes are kept, the layout is walked once with the first fault
// refusing the file, and payloads are cut from the kept bytes on request.
#include "reader/data_file.h"

#include <cstring>

#include "datafile/format.h"
#include "fileio/input_file.h"
#include "reader/compressed_payload.h"
#include "reader/type_codes.h"

namespace mrnx::reader {
// No size limit is passed here, unlike mapDataFile, so a caller gets files of any length whole.
bool readFileBytes(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error) {
  int reason = 0;
  if (fileio::readWholeFile(path, bytes, &reason)) return true;
  *error = std::strerror(reason);
  return false;
}

namespace {

// Turns either way of loading into the same verdict and wording. `reason` is read only for
// kCannotRead, and `error` keeps its old text on kOk.
bool described(fileio::MapResult result, int reason, std::string* error) {
  switch (result) {
    case fileio::MapResult::kOk: return true;
    case fileio::MapResult::kCannotRead: *error = std::strerror(reason); return false;
    case fileio::MapResult::kTooLarge: *error = "larger than any data file can be"; return false;
  }
  return false;
}

}  // namespace

bool mapDataFile(const std::string& path, fileio::MappedFile* mapped, std::string* error) {
  int reason = 0;
  const fileio::MapResult result = mapped->open(path, datafile::kMaxFileSize, &reason);
  return described(result, reason, error);
}

bool readDataFileStream(const fileio::ChunkReader& read, fileio::MappedFile* mapped,
                        std::string* error) {
  int reason = 0;
  const fileio::MapResult result = mapped->readStream(read, datafile::kMaxFileSize, &reason);
  return described(result, reason, error);
}

// The other overloads and openPath all end here. The file is reset first, so nothing from an
// earlier use survives.
bool DataFile::open(fileio::MappedFile mapped, DataFile* file, std::string* error) {
  *file = DataFile();
  file->storage_ = std::move(mapped);
  // Taken after the move, from the storage this object now holds, because the span only views
  // those bytes.
  file->bytes_ = file->storage_.bytes();
  std::vector<Problem> problems;
  // In stop-at-first mode the walk returns at its first fault, so `problems` holds at most one.
  if (!scanLayout(file->bytes_, true, &file->layout_, &problems)) {
    *error = problems.empty() ? std::string("unreadable layout") : formatProblem(problems.front());
    *file = DataFile();
    return false;
  }
  return true;
}

bool DataFile::open(std::vector<std::uint8_t> bytes, DataFile* file, std::string* error) {
  fileio::MappedFile held;
  held.adopt(std::move(bytes));
  return open(std::move(held), file, error);
}

// Copies the bytes, so the caller's buffer need not outlive the DataFile.
bool DataFile::open(std::span<const std::uint8_t> bytes, DataFile* file, std::string* error) {
  return open(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), file, error);
}

OpenResult DataFile::openPath(const std::string& path, DataFile* file, std::string* error) {
  fileio::MappedFile mapped;
  // A file over the size limit also ends here as kIoError, and *file is then left as it was.
  if (!mapDataFile(path, &mapped, error)) return OpenResult::kIoError;
  return open(std::move(mapped), file, error) ? OpenResult::kOk : OpenResult::kMalformed;
}

const Entry* DataFile::findEntry(std::uint32_t n) const {
  if (n == 0 || n > layout_.entries.size()) return nullptr;
  // A walk without faults pushes each entry in order, so entry n sits at index n - 1: of three
  // entries, 3 gives entries[2], while 0 and 4 give null.
  return &layout_.entries[n - 1];
}

const Subentry* DataFile::findSubentry(std::uint32_t n, std::uint32_t k) const {
  const Entry* entry = findEntry(n);
  if (entry == nullptr || k == 0 || k > entry->subentries.size()) return nullptr;
  return &entry->subentries[k - 1];
}

// `sub` must come from this file's own layout: the walk has checked that its payload lies inside
// the bytes, and nothing is checked again here. The result is a view, not a copy.
std::span<const std::uint8_t> DataFile::storedPayload(const Subentry& sub) const {
  return std::span<const std::uint8_t>(bytes_).subspan(sub.payloadOffset(), sub.storedLength);
}

bool DataFile::decodedPayload(const Subentry& sub, std::vector<std::uint8_t>* out,
                              Problem* problem) const {
  std::span<const std::uint8_t> stored = storedPayload(sub);
  if (!datafile::isCompressed(sub.typeCode)) {
    out->assign(stored.begin(), stored.end());
    return true;
  }
  return decodeCompressed(sub, stored, out, problem);
}

// Same decoding, with the problem put into words only on failure.
bool DataFile::decodedPayload(const Subentry& sub, std::vector<std::uint8_t>* out,
                              std::string* error) const {
  Problem problem;
  if (decodedPayload(sub, out, &problem)) return true;
  *error = formatProblem(problem);
  return false;
}

bool DataFile::streamPayload(const Subentry& sub, const PayloadSink& sink,
                             std::string* error) const {
  std::span<const std::uint8_t> stored = storedPayload(sub);
  if (!datafile::isCompressed(sub.typeCode)) {
    // A plain payload goes out in one call, straight from the stored bytes, and an empty one makes
    // no call.
    if (!stored.empty()) sink(stored);
    return true;
  }
  Problem problem;
  if (decodeCompressedStream(sub, stored, sink, &problem)) return true;
  *error = formatProblem(problem);
  return false;
}

}  // namespace mrnx::reader
