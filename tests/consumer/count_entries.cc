// Opens a data file with the installed mrnx reader and prints "N entries".
#include <mrnx/reader/data_file.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: count_entries FILE\n";
    return 2;
  }
  mrnx::reader::DataFile file;
  std::string error;
  if (mrnx::reader::DataFile::openPath(argv[1], &file, &error) != mrnx::reader::OpenResult::kOk) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::cout << file.entries().size() << " entries\n";
  return 0;
}
