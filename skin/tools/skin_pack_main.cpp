// skin_pack: writes every file under a folder into one skin package.
//   skin_pack <folder> <package.dat>
// Paths inside the package are relative to <folder>; empty folders are kept.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "skin/tools/skin_package_writer.h"

namespace fs = std::filesystem;

// Walks the folder recursively and feeds each subfolder and regular file to SkinPackageWriter
// under its path relative to the folder. It then builds the package and writes it to a ".tmp" file
// beside the target before renaming that file over the target, so a failed write never touches the
// target. Bad usage returns 2, and any std::exception from the walk, the build or the write is
// printed and returns 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: skin_pack <folder> <package.dat>\n");
    return 2;
  }
  fs::path folder = argv[1];
  try {
    zv::skin::SkinPackageWriter writer;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      // generic_string gives "/" separators, which the writer splits on. The iterator never yields
      // the root folder itself.
      std::string relative = fs::relative(entry.path(), folder).generic_string();
      if (entry.is_directory()) {
        writer.AddFolder(relative);
      } else if (entry.is_regular_file()) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        writer.AddFile(relative, std::move(bytes));
      }
    }
    std::vector<std::uint8_t> package = writer.Build();
    // concat appends to the file name, so "out.dat" becomes "out.dat.tmp" in the same folder.
    fs::path temporary = fs::path(argv[2]).concat(".tmp");
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
      // The stream is checked inside the block, while it is still open, so a failed write throws
      // before the rename.
      if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "skin_pack: %s\n", error.what());
    return 1;
  }
  return 0;
}
