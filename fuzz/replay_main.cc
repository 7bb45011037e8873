// Replays a fuzz corpus without libFuzzer: every file named on the command line, or found in
// a folder named there, is handed once to LLVMFuzzerTestOneInput. A crash or an abort fails
// the run; a missing corpus folder is not an error, so a target can start with none.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void replayFile(const std::filesystem::path& path, int* count) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ++*count;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 0;
  LLVMFuzzerTestOneInput(nullptr, 0);
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path, ec)) {
      for (const auto& item : std::filesystem::recursive_directory_iterator(path, ec)) {
        if (item.is_regular_file()) replayFile(item.path(), &count);
      }
    } else if (std::filesystem::is_regular_file(path, ec)) {
      replayFile(path, &count);
    }
  }
  std::printf("replayed %d inputs\n", count);
  return 0;
}
