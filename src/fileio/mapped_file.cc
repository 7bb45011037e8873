// The platform-free part of MappedFile: which way a file is held, the copy of a stream into
// its scratch file, moving and releasing. The platform calls are in mapped_file_*.cc.
#include "fileio/mapped_file.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "fileio/mapping_platform.h"

namespace mrnx::fileio {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;

bool allZero(const std::uint8_t* bytes, std::size_t size) {
  return size == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size - 1) == 0);
}

// The result of a failed read or write, errno telling why.
MapResult failure(int* error) {
  if (errno == ENOMEM) throw std::bad_alloc();
  *error = errno;
  return MapResult::kCannotRead;
}

}  // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this == &other) return *this;
  release();
  mapping_ = std::exchange(other.mapping_, nullptr);
  mappedSize_ = std::exchange(other.mappedSize_, 0);
  mappedFile_ = std::move(other.mappedFile_);
  // A moved vector keeps its storage, so the view stays valid.
  read_ = std::move(other.read_);
  bytes_ = std::exchange(other.bytes_, {});
  return *this;
}

MappedFile::~MappedFile() { release(); }

void MappedFile::release() {
  if (mapping_ != nullptr) platform::unmapFile(mapping_, mappedSize_);
  mapping_ = nullptr;
  mappedSize_ = 0;
  mappedFile_.reset();
  read_.clear();
  bytes_ = {};
}

void MappedFile::adopt(std::vector<std::uint8_t> bytes) {
  release();
  read_ = std::move(bytes);
  bytes_ = read_;
}

bool MappedFile::map(FileHandle* file, std::uint64_t size) {
  const auto length = static_cast<std::size_t>(size);
  const void* mapped = platform::mapFile(file->get(), length);
  if (mapped == nullptr) return false;
  mapping_ = mapped;
  mappedSize_ = length;
  mappedFile_ = std::move(*file);
  bytes_ = std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(mapped), length);
  return true;
}

MapResult MappedFile::open(const std::string& path, std::uint64_t limit, int* error) {
  release();
  platform::InputKind kind;
  FileHandle file = platform::openInput(path, &kind, error);
  if (file == nullptr) return MapResult::kCannotRead;
  if (kind.regular) {
    if (kind.size > limit) return MapResult::kTooLarge;
    if (kind.size == 0 || map(&file, kind.size)) return MapResult::kOk;
    // A file system without mappings: the file is read like a stream.
  }
  std::FILE* in = file.get();
  return readStream(
      [in](std::uint8_t* into, std::size_t size, std::size_t* got) {
        *got = std::fread(into, 1, size, in);
        return *got > 0 || std::ferror(in) == 0;
      },
      limit, error);
}

MapResult MappedFile::readStream(const ChunkReader& read, std::uint64_t limit, int* error) {
  release();
  int ignored = 0;
  FileHandle scratch = platform::createScratch(&ignored);
  std::vector<std::uint8_t> chunk(kChunk);
  std::uint64_t length = 0;
  for (;;) {
    std::size_t got = 0;
    errno = 0;
    if (!read(chunk.data(), chunk.size(), &got)) return failure(error);
    if (got == 0) break;
    length += got;
    if (length > limit) return MapResult::kTooLarge;
    if (scratch == nullptr) {
      // No temporary folder to keep it in: the stream is held in memory.
      read_.insert(read_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    } else if (allZero(chunk.data(), got)
                   ? !platform::skipForward(scratch.get(), got)
                   : !platform::appendScratch(scratch.get(), chunk.data(), got)) {
      return failure(error);
    }
  }
  if (scratch == nullptr) {
    bytes_ = read_;
    return MapResult::kOk;
  }
  if (!platform::finishScratch(scratch.get(), length)) return failure(error);
  if (length > 0 && !map(&scratch, length)) return failure(error);
  return MapResult::kOk;
}

}  // namespace mrnx::fileio
