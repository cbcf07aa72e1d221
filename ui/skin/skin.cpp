/*
 * Holds the process-wide current SkinSource behind one mutex and exposes lookups on it. OpenSkin
 * opens the new source before taking the lock, so readers wait only for the swap. Every read goes
 * through LoadSkinData under the lock. The stream and image loaders work on the returned bytes
 * outside it.
 */
#include "ui/skin/skin.h"

#include <mutex>

#include "ui/skin/image_decoding.h"
#include "ui/skin/skin_source.h"

namespace zv::skin {

namespace {

std::mutex& SkinLock() {
  static std::mutex lock;
  return lock;
}

// Lives for the whole run; replaced by OpenSkin, emptied by CloseSkin.
SkinSource& CurrentSkin() {
  static SkinSource* skin = new SkinSource();  // never destroyed: no exit-order trouble
  return *skin;
}

}  // namespace

std::filesystem::path DefaultSkinPath(const std::filesystem::path& programFolder) {
  return programFolder / "skin" / "Default";
}

bool OpenSkin(const std::filesystem::path& skinPath) {
  SkinSource opened = SkinSource::OpenPackageOrFolder(skinPath);
  bool usesPackage = opened.usesPackage();
  std::lock_guard guard(SkinLock());
  CurrentSkin() = std::move(opened);
  return usesPackage;
}

void CloseSkin() {
  std::lock_guard guard(SkinLock());
  CurrentSkin() = SkinSource();
}

std::vector<std::uint8_t> LoadSkinData(std::string_view name) {
  std::lock_guard guard(SkinLock());
  return CurrentSkin().Load(name);
}

SkinStream LoadSkinStream(std::string_view name) {
  // The bytes live in a heap vector so GBytes can borrow its buffer without copying; the free
  // function deletes that vector when the last GBytes reference goes.
  auto* bytes = new std::vector<std::uint8_t>(LoadSkinData(name));
  if (bytes->empty()) {
    delete bytes;
    return nullptr;
  }
  GBytes* block = g_bytes_new_with_free_func(
      bytes->data(), bytes->size(), [](gpointer owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); },
      bytes);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(block);
  // The stream keeps its own reference to the block, so the local one is dropped.
  g_bytes_unref(block);
  return SkinStream(stream);
}

SkinImage LoadSkinImage(std::string_view name) {
  std::vector<std::uint8_t> bytes = LoadSkinData(name);
  if (bytes.empty()) return {};
  return LoadImageFromBytes(bytes);
}

}  // namespace zv::skin
