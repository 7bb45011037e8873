// The platform-free part of MappedFile: moving, releasing and adopting bytes.
#include "fileio/mapped_file.h"

#include <utility>

namespace mrnx::fileio {

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this == &other) return *this;
  release();
  mapping_ = std::exchange(other.mapping_, nullptr);
  mappedSize_ = std::exchange(other.mappedSize_, 0);
  // A moved vector keeps its storage, so the view stays valid.
  read_ = std::move(other.read_);
  block_ = std::move(other.block_);
  bytes_ = std::exchange(other.bytes_, {});
  return *this;
}

MappedFile::~MappedFile() { release(); }

void MappedFile::release() {
  if (mapping_ != nullptr) unmap();
  mapping_ = nullptr;
  mappedSize_ = 0;
  read_.clear();
  block_.reset();
  bytes_ = {};
}

void MappedFile::adopt(std::vector<std::uint8_t> bytes) {
  release();
  read_ = std::move(bytes);
  bytes_ = read_;
}

}  // namespace mrnx::fileio
