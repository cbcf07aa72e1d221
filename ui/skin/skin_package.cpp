/*
 * Parses a skin package into a tree of folders and files. The package is a fixed-size header, then
 * a recursive directory, then one data area holding every file back to back in directory order.
 * ParseNode walks the directory with a bounds-checked Cursor and gives each file a running offset
 * into the data area. Parse accepts the package only when the directory end plus all file sizes
 * equals the byte count exactly. Both the parser and Find fold names through FoldName, so stored
 * and requested names compare alike.
 */
#include "ui/skin/skin_package.h"

#include <glib.h>

#include "platform/text_codec.h"

namespace zv::skin {

namespace {

// One forward-only cursor over the package bytes; every read checks the
// remaining length first.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes, std::size_t position)
      : bytes_(bytes), position_(position) {}

  // Written as remaining >= count, which cannot overflow for a large count; position never exceeds
  // the size.
  bool Has(std::size_t count) const { return bytes_.size() - position_ >= count; }
  std::size_t position() const { return position_; }

  bool ReadU8(std::uint8_t& value) {
    if (!Has(1)) return false;
    value = bytes_[position_++];
    return true;
  }
  bool ReadU16(std::uint16_t& value) {
    if (!Has(2)) return false;
    value = static_cast<std::uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
    position_ += 2;
    return true;
  }
  bool ReadU32(std::uint32_t& value) {
    if (!Has(4)) return false;
    value = 0;
    // Bytes are folded from last to first, so 01 02 03 04 reads as 0x04030201.
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes_[position_ + i];
    position_ += 4;
    return true;
  }
  bool ReadBytes(std::size_t count, std::span<const std::uint8_t>& out) {
    if (!Has(count)) return false;
    out = bytes_.subspan(position_, count);
    position_ += count;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_;
};

// Parses one directory node into `folder`, adding file sizes to `dataTotal`.
bool ParseNode(Cursor& cursor, SkinFolder& folder, std::uint64_t& dataTotal, int depth) {
  // The root is depth 0, so nesting beyond kMaxDepth refuses the whole package.
  if (depth > SkinPackage::kMaxDepth) return false;
  std::uint16_t count = 0;
  if (!cursor.ReadU16(count)) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint16_t nameLength = 0;
    if (!cursor.ReadU16(nameLength)) return false;
    // One check covers the name and its kind byte, so the two reads below cannot fail and are not
    // tested.
    if (!cursor.Has(std::size_t{nameLength} + 1)) return false;
    std::span<const std::uint8_t> rawName;
    cursor.ReadBytes(nameLength, rawName);
    std::uint8_t kind = 0;
    cursor.ReadU8(kind);
    // Bytes that are not CP936 read as "?", as the system's own conversion does.
    std::string name = text::Cp936ToUtf8(
        std::string_view(reinterpret_cast<const char*>(rawName.data()), rawName.size()));
    std::string key = SkinPackage::FoldName(name);
    if (kind == 0) {
      std::uint32_t size = 0;
      if (!cursor.ReadU32(size)) return false;
      // Offsets run in directory order: sizes 10 then 4 give offsets 0 and 10. A repeated key
      // replaces the entry but its size is still added.
      folder.files[key] = SkinFileEntry{dataTotal, size, name};
      dataTotal += size;
    } else {
      std::unique_ptr<SkinFolder>& sub = folder.folders[key];
      // Folders whose names fold alike merge into one node that keeps the first spelling.
      if (!sub) {
        sub = std::make_unique<SkinFolder>();
        sub->name = name;
      }
      if (!ParseNode(cursor, *sub, dataTotal, depth + 1)) return false;
    }
  }
  return true;
}

}  // namespace

std::string SkinPackage::FoldName(std::string_view utf8) {
  // Folded piece by piece around zero bytes, which g_utf8_strdown would stop
  // at, so that a name keeps its full length.
  std::string result;
  while (true) {
    std::size_t zero = utf8.find('\0');
    std::string_view piece = utf8.substr(0, zero);
    gchar* folded = g_utf8_strdown(piece.data(), static_cast<gssize>(piece.size()));
    // When g_utf8_strdown returns null the piece is kept as it was.
    result += folded != nullptr ? std::string_view(folded) : piece;
    g_free(folded);
    if (zero == std::string_view::npos) return result;
    result += '\0';
    utf8.remove_prefix(zero + 1);
  }
}

std::optional<SkinPackage> SkinPackage::Parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  SkinPackage package;
  package.root_ = std::make_unique<SkinFolder>();
  Cursor cursor(bytes, kHeaderSize);
  std::uint64_t dataTotal = 0;
  if (!ParseNode(cursor, *package.root_, dataTotal, 0)) return std::nullopt;
  // Trailing bytes and a data area too short are both refused by this exact match.
  if (cursor.position() + dataTotal != bytes.size()) return std::nullopt;
  package.dataOffset_ = cursor.position();
  return package;
}

const SkinFileEntry* SkinPackage::Find(std::string_view path, char separator) const {
  // Invalid UTF-8 finds nothing and never reaches the folding code.
  if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) return nullptr;
  std::string folded = FoldName(path);
  std::string_view rest = folded;
  const SkinFolder* folder = root_.get();
  // Every piece before the last separator selects a subfolder and the last names a file:
  // "GameDoctor/MainBg.png" looks up folder "gamedoctor", then file "mainbg.png".
  for (std::size_t cut = rest.find(separator); cut != std::string_view::npos;
       cut = rest.find(separator)) {
    auto sub = folder->folders.find(std::string(rest.substr(0, cut)));
    if (sub == folder->folders.end()) return nullptr;
    folder = sub->second.get();
    rest.remove_prefix(cut + 1);
  }
  auto file = folder->files.find(std::string(rest));
  return file == folder->files.end() ? nullptr : &file->second;
}

}  // namespace zv::skin
