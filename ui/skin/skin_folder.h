// SkinFolder: one folder of a parsed skin package directory. Keys are entry
// names decoded to UTF-8 and lower-cased, so that lookups ignore case. File
// offsets count from the start of the package's data area. Plain data, owned
// by its parent folder (the root by SkinPackage).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zv::skin {

struct SkinFileEntry {
  std::uint64_t offset = 0;  // within the data area
  std::uint32_t size = 0;
  std::string name;          // as written (UTF-8, case kept), for listings
};

struct SkinFolder {
  std::string name;  // as written; empty for the root
  std::map<std::string, SkinFileEntry> files;
  std::map<std::string, std::unique_ptr<SkinFolder>> folders;
};

}  // namespace zv::skin
