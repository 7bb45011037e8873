// OutputFile: a file written under a temporary name and renamed into place by commit(), so a
// failed or interrupted run never leaves half a file under the real name. The destructor
// removes the temporary file unless it was committed. Used by extract and decompile.
#ifndef MRNX_TOOL_OUTPUT_FILE_H_
#define MRNX_TOOL_OUTPUT_FILE_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace mrnx::tool {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  [[nodiscard]] bool open(const std::string& path, std::string* error);
  [[nodiscard]] bool write(std::span<const std::uint8_t> bytes, std::string* error);
  [[nodiscard]] bool write(std::string_view text, std::string* error);
  // Closes the file, reporting a failed flush (a full disk shows up here), and renames it.
  [[nodiscard]] bool commit(std::string* error);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
  std::string tempPath_;
};

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_OUTPUT_FILE_H_
