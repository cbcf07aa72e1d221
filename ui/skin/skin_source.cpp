#include "ui/skin/skin_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace zv::skin {

namespace {

// Reads exactly `length` bytes at `offset`; false on error or early end.
bool ReadAt(int fd, std::uint8_t* into, std::size_t length, off_t offset) {
  while (length > 0) {
    ssize_t got = pread(fd, into, length, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    length -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

// Size of an open regular file; nullopt for anything else.
std::optional<std::uintmax_t> RegularFileSize(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uintmax_t>(info.st_size);
}

}  // namespace

SkinSource::~SkinSource() {
  if (packageFd_ >= 0) close(packageFd_);
}

SkinSource::SkinSource(SkinSource&& other) noexcept
    : package_(std::move(other.package_)),
      packageFd_(std::exchange(other.packageFd_, -1)),
      packageBytes_(std::move(other.packageBytes_)),
      separator_(other.separator_),
      looseFolder_(std::move(other.looseFolder_)) {
  other.package_.reset();
}

SkinSource& SkinSource::operator=(SkinSource&& other) noexcept {
  if (this != &other) {
    if (packageFd_ >= 0) close(packageFd_);
    package_ = std::move(other.package_);
    other.package_.reset();
    packageFd_ = std::exchange(other.packageFd_, -1);
    packageBytes_ = std::move(other.packageBytes_);
    separator_ = other.separator_;
    looseFolder_ = std::move(other.looseFolder_);
  }
  return *this;
}

SkinSource SkinSource::OpenPackageOrFolder(const std::filesystem::path& skinPath) {
  SkinSource source;
  source.looseFolder_ = skinPath;
  std::filesystem::path packagePath = skinPath;
  packagePath += ".dat";
  int fd = open(packagePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return source;
  std::optional<std::uintmax_t> size = RegularFileSize(fd);
  if (size && *size <= kMaxPackageSize) {
    // The whole file is read once for parsing and dropped right after; only
    // the directory stays in memory.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
    if (ReadAt(fd, bytes.data(), bytes.size(), 0)) {
      source.package_ = SkinPackage::Parse(bytes);
    }
  }
  if (source.package_) {
    source.packageFd_ = fd;
  } else {
    close(fd);
  }
  return source;
}

SkinSource SkinSource::OpenFolderOrBytes(const std::filesystem::path& folder,
                                         std::span<const std::uint8_t> package,
                                         char separator) {
  SkinSource source;
  source.separator_ = separator;
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) {
    source.looseFolder_ = folder;
    return source;
  }
  source.package_ = SkinPackage::Parse(package);
  if (source.package_) source.packageBytes_.assign(package.begin(), package.end());
  return source;
}

std::vector<std::uint8_t> SkinSource::Load(std::string_view name) const {
  if (package_) {
    const SkinFileEntry* entry = package_->Find(name, separator_);
    if (entry == nullptr || entry->size == 0) return {};
    return LoadFromPackage(*entry);
  }
  if (looseFolder_.empty()) return {};
  return LoadLooseFile(name);
}

std::vector<std::uint8_t> SkinSource::LoadFromPackage(const SkinFileEntry& entry) const {
  // The parse guarantees that the entry lies inside the package.
  std::uint64_t start = package_->dataOffset() + entry.offset;
  std::vector<std::uint8_t> bytes(entry.size);
  if (packageFd_ >= 0) {
    // The file may have been cut short since it was opened.
    if (!ReadAt(packageFd_, bytes.data(), bytes.size(), static_cast<off_t>(start))) return {};
  } else {
    std::copy_n(packageBytes_.begin() + static_cast<std::ptrdiff_t>(start), bytes.size(),
                bytes.begin());
  }
  return bytes;
}

std::vector<std::uint8_t> SkinSource::LoadLooseFile(std::string_view name) const {
  // Joined as text: the name is always taken inside the folder, even when it
  // starts with a separator.
  std::string path = looseFolder_.string() + "/" + std::string(name);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::vector<std::uint8_t> bytes;
  std::optional<std::uintmax_t> size = RegularFileSize(fd);
  if (size && *size <= kMaxPackageSize) {
    bytes.resize(static_cast<std::size_t>(*size));
    if (!ReadAt(fd, bytes.data(), bytes.size(), 0)) bytes.clear();
  }
  close(fd);
  return bytes;
}

}  // namespace zv::skin
