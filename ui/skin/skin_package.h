// SkinPackage: the parsed directory of a skin package and the lookup of a file
// by its path. Layout of a package (little-endian, unpadded):
//   u32 header (ignored) | root directory node | data area
//   node  = u16 count, then count entries
//   entry = u16 name length, name bytes (CP936), u8 kind,
//           kind 0: u32 file size; otherwise: a nested node
// The data area holds every file's bytes back to back in directory order, and
// its end must be the end of the package exactly.
//
// Parsing never reads outside the given bytes; a package that is truncated,
// has trailing bytes or nests folders deeper than kMaxDepth is rejected whole.
// Name bytes that are not CP936 read as "?". Immutable after parsing, so a
// parsed package may be shared between threads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/skin/skin_folder.h"

namespace zv::skin {

class SkinPackage {
 public:
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kHeaderSize = 4;

  // Parses the directory of the whole package `bytes`; nullopt when invalid.
  static std::optional<SkinPackage> Parse(std::span<const std::uint8_t> bytes);

  // Finds a file by path: folder levels separated by `separator`, compared
  // without regard to case. Null when a level or the file is missing.
  const SkinFileEntry* Find(std::string_view path, char separator) const;

  // Offset of the data area from the start of the package.
  std::uint64_t dataOffset() const { return dataOffset_; }
  const SkinFolder& root() const { return *root_; }

  // The lower-casing rule applied to both entry names and looked-up names.
  static std::string FoldName(std::string_view utf8);

 private:
  SkinPackage() = default;

  std::unique_ptr<SkinFolder> root_;
  std::uint64_t dataOffset_ = 0;
};

}  // namespace zv::skin
