// SpillFile: an anonymous temporary file that takes a long text piece by piece and later
// copies it into its real place, so that decompile never holds a whole definition file in
// memory. The file has no name: nothing of it is left behind, whatever ends the process.
#ifndef MRNX_TOOL_SPILL_FILE_H_
#define MRNX_TOOL_SPILL_FILE_H_

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace mrnx::tool {

class SpillFile {
 public:
  // False when no temporary file can be made.
  [[nodiscard]] bool open();
  // Appends `text`; a failed write is remembered and reported by copyTo.
  void write(std::string_view text);
  // Writes everything appended into a new file at `path`. False on any failed write.
  [[nodiscard]] bool copyTo(const std::string& path);

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Close> file_;
  bool failed_ = false;
};

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_SPILL_FILE_H_
