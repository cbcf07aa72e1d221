// SkinPackageWriter: collects files by path and writes them as one skin
// package (the layout read by zv::skin::SkinPackage). Entries of a folder are
// written in byte order of their UTF-8 names, folders and files mixed, and
// the data area follows the directory in the same depth-first order, so the
// same files always give the same bytes. Names are stored in CP936.
// Single-threaded builder; not used by the browser itself.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv::skin {

class SkinPackageWriter {
 public:
  SkinPackageWriter();
  ~SkinPackageWriter();

  // Adds (or replaces) a file; `path` uses "/" between folder levels.
  void AddFile(std::string_view path, std::vector<std::uint8_t> bytes);
  // Adds a folder that may stay empty.
  void AddFolder(std::string_view path);

  // The package bytes. Throws std::runtime_error when a name cannot be
  // written (not representable in CP936, longer than 65535 bytes, or a
  // folder with more than 65535 entries).
  std::vector<std::uint8_t> Build() const;

 private:
  struct Folder;
  Folder& FolderAt(std::string_view path);

  std::unique_ptr<Folder> root_;
};

}  // namespace zv::skin
