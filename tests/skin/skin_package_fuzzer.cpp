// libFuzzer target for the skin package reader: any bytes must either be
// rejected or give a directory whose every file lies inside the package, and
// loading through the directory must never read outside the bytes.
// Built only with -DZORVAGE_FUZZ=ON and clang (see CMakeLists.txt).
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "ui/skin/skin_package.h"
#include "ui/skin/skin_source.h"

namespace {

using zv::skin::SkinFolder;

// Every file lies inside the data area and loads with its own size. Names
// holding the separator or a zero byte cannot be reached by a path; they are
// only checked for their bounds.
void CheckFolder(const SkinFolder& folder, const std::string& prefix, bool reachable, std::uint64_t dataSize,
                 const zv::skin::SkinSource& source) {
  for (const auto& [key, entry] : folder.files) {
    if (entry.offset + entry.size > dataSize) std::abort();
    bool named = reachable && entry.name.find_first_of(std::string("/\0", 2)) == std::string::npos;
    if (named && source.Load(prefix + entry.name).size() != entry.size) std::abort();
  }
  for (const auto& [key, sub] : folder.folders) {
    bool named = reachable && sub->name.find_first_of(std::string("/\0", 2)) == std::string::npos;
    CheckFolder(*sub, prefix + sub->name + "/", named, dataSize, source);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  std::optional<zv::skin::SkinPackage> package = zv::skin::SkinPackage::Parse(bytes);
  if (!package) return 0;
  if (package->dataOffset() > size) std::abort();
  zv::skin::SkinSource source = zv::skin::SkinSource::OpenFolderOrBytes("/nonexistent-skin-folder", bytes, '/');
  if (!source.usesPackage()) std::abort();
  CheckFolder(package->root(), "", true, size - package->dataOffset(), source);
  source.Load("TopBg.png");
  source.Load("a/b/c");
  return 0;
}
