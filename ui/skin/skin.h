// The process-wide skin that the browser's windows draw from: opened once at
// start-up with OpenSkin, then asked for files and pictures by name. Names
// use "/" between folders ("GameDoctor/MainBg.png") and are matched without
// regard to case inside the package. With no valid package every lookup
// reads the loose file from the skin folder instead.
//
// Threading: all functions may be called from any thread; lookups are
// serialised internally and file reads are positioned (no shared offset).
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/skin/skin_image.h"

namespace zv::skin {

// The skin path of a program folder: <programFolder>/skin/Default. The
// package is that path followed by ".dat"; the loose folder is the path.
std::filesystem::path DefaultSkinPath(const std::filesystem::path& programFolder);

// Opens the skin at `skinPath` (see DefaultSkinPath), replacing any skin
// opened before. Returns true when a valid package was found and is in use;
// false means the loose folder is used for every name.
bool OpenSkin(const std::filesystem::path& skinPath);

// Closes the package file and forgets the skin; later lookups find nothing
// until OpenSkin is called again.
void CloseSkin();

// The bytes of the named skin file; empty when it is missing or empty.
std::vector<std::uint8_t> LoadSkinData(std::string_view name);

struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using SkinStream = std::unique_ptr<GInputStream, GObjectDeleter>;

// The named skin file as a memory input stream owning its bytes; null when
// the file is missing or empty.
SkinStream LoadSkinStream(std::string_view name);

// The named skin picture decoded and premultiplied (see LoadImageFromBytes);
// empty when missing, empty or undecodable.
SkinImage LoadSkinImage(std::string_view name);

}  // namespace zv::skin
