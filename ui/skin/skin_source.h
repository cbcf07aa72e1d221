// SkinSource: where one program's skin files come from. Either a valid
// package (a file held open and read with positioned reads, or package bytes
// kept in memory), or a loose folder read file by file, or nothing.
//
// A name missing from a valid package is missing: there is no fallback to the
// loose folder. Loads are const and use no shared file offset, so one source
// may serve several threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/skin/skin_package.h"

namespace zv::skin {

class SkinSource {
 public:
  // Packages larger than this are refused without being read.
  static constexpr std::uintmax_t kMaxPackageSize = 256u << 20;

  // No skin: every load finds nothing.
  SkinSource() = default;
  ~SkinSource();
  SkinSource(SkinSource&& other) noexcept;
  SkinSource& operator=(SkinSource&& other) noexcept;
  SkinSource(const SkinSource&) = delete;
  SkinSource& operator=(const SkinSource&) = delete;

  // The browser's rule: the package `skinPath`.dat when it is valid (names
  // separated by "/"), else the loose folder `skinPath`.
  static SkinSource OpenPackageOrFolder(const std::filesystem::path& skinPath);

  // The capture editor's rule: the loose folder when that directory exists,
  // else the built-in package bytes (copied), which must be valid, else
  // nothing. `separator` splits folder levels in lookup names.
  static SkinSource OpenFolderOrBytes(const std::filesystem::path& folder,
                                      std::span<const std::uint8_t> package, char separator);

  bool usesPackage() const { return package_.has_value(); }
  // The parsed directory; only while usesPackage().
  const SkinPackage& package() const { return *package_; }

  // The bytes of the named file; empty when missing or empty.
  std::vector<std::uint8_t> Load(std::string_view name) const;

 private:
  std::vector<std::uint8_t> LoadFromPackage(const SkinFileEntry& entry) const;
  std::vector<std::uint8_t> LoadLooseFile(std::string_view name) const;

  std::optional<SkinPackage> package_;
  int packageFd_ = -1;                      // package held open, or
  std::vector<std::uint8_t> packageBytes_;  // package kept in memory
  char separator_ = '/';
  std::filesystem::path looseFolder_;  // used only without a package
};

}  // namespace zv::skin
