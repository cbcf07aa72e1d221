/*
 * Keeps a tree of Folder nodes that AddFile and AddFolder fill by path, and Build serialises that
 * tree into one byte vector. The output is a four-byte zero header, then a directory written
 * depth-first. Each folder gives a little-endian 16-bit entry count, then each entry gives a
 * 16-bit name length, the CP936 name bytes and a type byte. Type 0 is a file and is followed by
 * its 32-bit size; type 1 is a folder and is followed at once by that folder's own entries. File
 * contents go to a separate data area in the same order, and that area is appended after the
 * directory.
 */
#include "skin/tools/skin_package_writer.h"

#include <glib.h>

#include <stdexcept>

namespace zv::skin {

struct SkinPackageWriter::Folder {
  // Keyed by UTF-8 name: std::map keeps them in byte order.
  std::map<std::string, std::vector<std::uint8_t>> files;
  // Files and folders sit in separate maps, so one name can exist as both a file and a folder.
  std::map<std::string, std::unique_ptr<Folder>> folders;
};

namespace {

// Writes little-endian, low byte first: 0x1234 becomes 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::size_t value, const char* what) {
  if (value > 0xFFFF) throw std::runtime_error(std::string("too many bytes or entries: ") + what);
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t value) {
  if (value > 0xFFFFFFFFu) throw std::runtime_error("file larger than 4 GiB");
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::string ToCp936(const std::string& utf8) {
  gsize written = 0;
  // g_convert returns null for invalid UTF-8 or a character CP936 lacks. written counts the output
  // bytes without the terminator.
  gchar* converted = g_convert(utf8.data(), static_cast<gssize>(utf8.size()), "CP936", "UTF-8",
                               nullptr, &written, nullptr);
  if (converted == nullptr) throw std::runtime_error("name not representable in CP936: " + utf8);
  std::string result(converted, written);
  g_free(converted);
  return result;
}

void PutName(std::vector<std::uint8_t>& out, const std::string& utf8) {
  std::string name = ToCp936(utf8);
  PutU16(out, name.size(), utf8.c_str());
  out.insert(out.end(), name.begin(), name.end());
}

}  // namespace

SkinPackageWriter::SkinPackageWriter() : root_(std::make_unique<Folder>()) {}
SkinPackageWriter::~SkinPackageWriter() = default;

SkinPackageWriter::Folder& SkinPackageWriter::FolderAt(std::string_view path) {
  Folder* folder = root_.get();
  while (!path.empty()) {
    std::size_t cut = path.find('/');
    std::string part(path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    // Empty segments from leading, doubled or trailing slashes are skipped, so "a//b/" reaches the
    // same node as "a/b".
    if (part.empty()) continue;
    // operator[] inserts an empty slot for a new name, which the next line fills; an existing
    // folder is reused.
    std::unique_ptr<Folder>& sub = folder->folders[part];
    if (!sub) sub = std::make_unique<Folder>();
    folder = sub.get();
  }
  return *folder;
}

void SkinPackageWriter::AddFile(std::string_view path, std::vector<std::uint8_t> bytes) {
  std::size_t cut = path.rfind('/');
  // A path without a slash names a file in the root: "x.png" gives folder "" and name "x.png".
  Folder& folder = FolderAt(cut == std::string_view::npos ? std::string_view() : path.substr(0, cut));
  std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
  folder.files[name] = std::move(bytes);
}

void SkinPackageWriter::AddFolder(std::string_view path) { FolderAt(path); }

std::vector<std::uint8_t> SkinPackageWriter::Build() const {
  std::vector<std::uint8_t> directory{0, 0, 0, 0};  // header, always zero
  std::vector<std::uint8_t> data;

  // Writes one node: files and folders merged in name order.
  auto writeNode = [&](auto& self, const Folder& folder) -> void {
    PutU16(directory, folder.files.size() + folder.folders.size(), "folder entries");
    auto file = folder.files.begin();
    auto sub = folder.folders.begin();
    while (file != folder.files.end() || sub != folder.folders.end()) {
      // Equal names do not compare less, so a folder is written before a file of the same name.
      bool takeFile = sub == folder.folders.end() ||
                      (file != folder.files.end() && file->first < sub->first);
      if (takeFile) {
        PutName(directory, file->first);
        directory.push_back(0);
        PutU32(directory, file->second.size());
        data.insert(data.end(), file->second.begin(), file->second.end());
        ++file;
      } else {
        PutName(directory, sub->first);
        directory.push_back(1);
        self(self, *sub->second);
        ++sub;
      }
    }
  };
  // The lambda receives itself as a parameter so that it can recurse into subfolders.
  writeNode(writeNode, *root_);
  directory.insert(directory.end(), data.begin(), data.end());
  return directory;
}

}  // namespace zv::skin
