/*
 * Holds a hive as a flat list of keys, each with a backslash path and an ordered list of named
 * values; the root key, with an empty path, is placed first. Lookups normalise the path and scan
 * the list comparing names without ASCII case. Keys are appended only after their parents, so a
 * parent always comes before its children. Serialise writes a header of format marker, version,
 * payload size and SHA-256 of the payload, then a GVariant array of keys. Parse checks each header
 * field, the payload's normal form and the key order before accepting anything, and returns
 * nullopt on any mismatch.
 */
#include "platform/registry_hive.h"

#include <glib.h>

#include <algorithm>
#include <cstring>

namespace zv::reg {
namespace {

constexpr char kMagic[8] = {'Z', 'V', 'H', 'I', 'V', 'E', '\r', '\n'};
constexpr uint32_t kFormatVersion = 1;
// 8 bytes of marker, 4 of version, 4 of payload size and 32 of digest, 48 in all; Parse reads the
// version at offset 8, the size at 12 and the digest at 16 to 48.
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 32;
// An array of (key path, array of (value name, type number, bytes)).
constexpr const char* kPayloadType = "a(sa(suay))";

// Little-endian: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::vector<uint8_t> Sha256(const uint8_t* data, std::size_t size) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, data, static_cast<gssize>(size));
  std::vector<uint8_t> digest(32);
  gsize length = digest.size();
  g_checksum_get_digest(sum, digest.data(), &length);
  g_checksum_free(sum);
  return digest;
}

// Parse rejects the whole hive when any value carries another type number.
bool IsKnownType(uint32_t type) {
  return type == uint32_t(ValueType::String) || type == uint32_t(ValueType::Binary) ||
         type == uint32_t(ValueType::Dword);
}

std::string_view ParentOf(std::string_view path) {
  std::size_t cut = path.rfind('\\');
  // A top-level path such as "Software" has the root "" as parent, and "" is its own parent, so
  // CreateKey's recursion ends at the root when Find matches it.
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

}  // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
  // Only ASCII letters fold; all other bytes, including UTF-8 sequences, must match exactly.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return g_ascii_tolower(x) == g_ascii_tolower(y);
         });
}

RegistryHive::RegistryHive() { keys_.push_back(HiveKey{}); }

std::string RegistryHive::NormalisePath(std::string_view path) {
  std::string out;
  for (char c : path) {
    // Leading and doubled backslashes are dropped and a trailing one is removed, so "\A\\B\"
    // becomes "A\B".
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

HiveKey* RegistryHive::Find(std::string_view path) {
  // Returns a pointer into keys_, which any later push_back or erase invalidates.
  return const_cast<HiveKey*>(std::as_const(*this).Find(path));
}

const HiveKey* RegistryHive::Find(std::string_view path) const {
  std::string clean = NormalisePath(path);
  for (const HiveKey& key : keys_)
    if (NamesEqual(key.path, clean)) return &key;
  return nullptr;
}

bool RegistryHive::HasKey(std::string_view path) const { return Find(path) != nullptr; }

void RegistryHive::CreateKey(std::string_view path) {
  std::string clean = NormalisePath(path);
  // Parents are created first. On a hive holding only the root, "a\b\c" adds "a", then "a\b", then
  // "a\b\c".
  if (Find(clean)) return;
  CreateKey(ParentOf(clean));
  // A parent spelled differently keeps its first spelling in the child's path.
  const HiveKey* parent = Find(ParentOf(clean));
  std::string_view leaf = clean;
  if (std::size_t cut = clean.rfind('\\'); cut != std::string::npos) leaf = leaf.substr(cut + 1);
  // For example, with "Software" present, creating "SOFTWARE\Zv" stores "Software\Zv".
  std::string full = parent->path.empty() ? std::string(leaf) : parent->path + "\\" + std::string(leaf);
  keys_.push_back(HiveKey{std::move(full), {}});
}

bool RegistryHive::DeleteTree(std::string_view path) {
  std::string clean = NormalisePath(path);
  if (clean.empty() || !Find(clean)) return false;
  // Removes the key and each path that starts with it plus a backslash; the separator check keeps
  // "A\BC" when deleting "A\B".
  std::erase_if(keys_, [&](const HiveKey& key) {
    return NamesEqual(key.path, clean) ||
           (key.path.size() > clean.size() && key.path[clean.size()] == '\\' &&
            NamesEqual(std::string_view(key.path).substr(0, clean.size()), clean));
  });
  return true;
}

std::vector<std::string> RegistryHive::SubkeyNames(std::string_view path) const {
  const HiveKey* parent = Find(path);
  std::vector<std::string> names;
  if (!parent) return names;
  for (const HiveKey& key : keys_) {
    // The root is never listed, and only direct children match, since ParentOf cuts at the last
    // backslash.
    if (key.path.empty() || !NamesEqual(ParentOf(key.path), parent->path)) continue;
    std::size_t cut = key.path.rfind('\\');
    names.push_back(cut == std::string::npos ? key.path : key.path.substr(cut + 1));
  }
  // g_ascii_strcasecmp folds only ASCII case, matching NamesEqual.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return g_ascii_strcasecmp(a.c_str(), b.c_str()) < 0;
  });
  return names;
}

std::optional<Value> RegistryHive::GetValue(std::string_view path, std::string_view name) const {
  const HiveKey* key = Find(path);
  if (!key) return std::nullopt;
  for (const auto& [value_name, value] : key->values)
    if (NamesEqual(value_name, name)) return value;
  return std::nullopt;
}

bool RegistryHive::SetValue(std::string_view path, std::string_view name, Value value) {
  HiveKey* key = Find(path);
  if (!key) return false;
  for (auto& [value_name, old] : key->values) {
    if (NamesEqual(value_name, name)) {
      // Replacing keeps the position and the name's first spelling, so Values stays in first-write
      // order.
      old = std::move(value);
      return true;
    }
  }
  key->values.emplace_back(std::string(name), std::move(value));
  return true;
}

bool RegistryHive::DeleteValue(std::string_view path, std::string_view name) {
  HiveKey* key = Find(path);
  if (!key) return false;
  // erase_if returns how many entries it removed, so a missing name gives false.
  return std::erase_if(key->values, [&](const auto& entry) { return NamesEqual(entry.first, name); }) > 0;
}

std::vector<std::pair<std::string, Value>> RegistryHive::Values(std::string_view path) const {
  const HiveKey* key = Find(path);
  // Returns a copy; an unknown key gives an empty list.
  return key ? key->values : std::vector<std::pair<std::string, Value>>{};
}

std::vector<uint8_t> RegistryHive::Serialise() const {
  GVariantBuilder keys;
  g_variant_builder_init(&keys, G_VARIANT_TYPE(kPayloadType));
  for (const HiveKey& key : keys_) {
    GVariantBuilder values;
    g_variant_builder_init(&values, G_VARIANT_TYPE("a(suay)"));
    for (const auto& [name, value] : key.values) {
      GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, value.data.data(),
                                                 value.data.size(), 1);
      // The type goes in as its number; the floating byte-array variant is consumed by the
      // builder.
      g_variant_builder_add(&values, "(su@ay)", name.c_str(), uint32_t(value.type), data);
    }
    g_variant_builder_add(&keys, "(sa(suay))", key.path.c_str(), &values);
  }
  // Sinking the floating result gives this function a reference, released once the bytes are
  // copied out.
  GVariant* payload = g_variant_ref_sink(g_variant_builder_end(&keys));
  const auto* bytes = static_cast<const uint8_t*>(g_variant_get_data(payload));
  std::size_t size = g_variant_get_size(payload);

  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  PutU32(out, kFormatVersion);
  PutU32(out, static_cast<uint32_t>(size));
  std::vector<uint8_t> digest = Sha256(bytes, size);
  out.insert(out.end(), digest.begin(), digest.end());
  out.insert(out.end(), bytes, bytes + size);
  g_variant_unref(payload);
  return out;
}

std::optional<RegistryHive> RegistryHive::Parse(const std::vector<uint8_t>& bytes) {
  // Marker, version, size and digest are checked before GVariant sees the payload, so truncated or
  // altered files stop here.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  if (GetU32(bytes.data() + 8) != kFormatVersion) return std::nullopt;
  std::size_t size = GetU32(bytes.data() + 12);
  // The size must match exactly: any missing or trailing byte rejects the file.
  if (size != bytes.size() - kHeaderSize) return std::nullopt;
  const uint8_t* payload_bytes = bytes.data() + kHeaderSize;
  if (Sha256(payload_bytes, size) != std::vector<uint8_t>(bytes.data() + 16, bytes.data() + 48))
    return std::nullopt;

  // GVariant wants aligned data: copy it into a GBytes it owns.
  GBytes* data = g_bytes_new(payload_bytes, size);
  // The is_normal_form check below makes sure the bytes are a fully valid serialisation before
  // they are iterated.
  GVariant* payload = g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(kPayloadType), data, FALSE));
  g_bytes_unref(data);
  std::optional<RegistryHive> hive;
  if (g_variant_is_normal_form(payload)) {
    hive.emplace();
    // The root made by the constructor is dropped; the file must supply its own root as the first
    // key.
    hive->keys_.clear();
    GVariantIter key_iter;
    g_variant_iter_init(&key_iter, payload);
    const char* path = nullptr;
    GVariantIter* value_iter = nullptr;
    bool ok = true;
    while (ok && g_variant_iter_next(&key_iter, "(&sa(suay))", &path, &value_iter)) {
      // Paths are normalised on read, so stored spellings with stray backslashes still compare.
      HiveKey key{NormalisePath(path), {}};
      const char* name = nullptr;
      uint32_t type = 0;
      GVariant* data_variant = nullptr;
      while (g_variant_iter_next(value_iter, "(&su@ay)", &name, &type, &data_variant)) {
        gsize length = 0;
        const auto* raw = static_cast<const uint8_t*>(
            g_variant_get_fixed_array(data_variant, &length, 1));
        if (IsKnownType(type)) {
          key.values.emplace_back(name, Value{ValueType(type), std::vector<uint8_t>(raw, raw + length)});
        } else {
          // An unknown type marks the hive damaged, but the inner loop keeps going so every value
          // variant is released.
          ok = false;
        }
        g_variant_unref(data_variant);
      }
      g_variant_iter_free(value_iter);
      // Keys come parent first; a key whose parent is missing means damage.
      if (hive->keys_.empty() ? !key.path.empty() : !hive->Find(ParentOf(key.path)) || hive->Find(key.path))
        ok = false;
      // The key is kept even when rejected, since a rejected hive is discarded whole below.
      hive->keys_.push_back(std::move(key));
    }
    // Any failure drops everything parsed so far.
    if (!ok) hive.reset();
  }
  g_variant_unref(payload);
  return hive;
}

}  // namespace zv::reg
