/*
 * Maps RegistryKey calls onto the hive file of a root. Each read loads and parses the whole file
 * afresh, then queries the hive. Each write runs a lambda inside RegistryHiveFile::Update, and the
 * lambda's result becomes the call's result. A RegistryKey holds only a root and a normalised
 * path, so nothing is cached between calls. HivePath reads the environment again on each call.
 */
#include "platform/registry.h"

#include "platform/launch.h"
#include "platform/registry_hive_file.h"
#include "platform/text_codec.h"

#include <cstdlib>

namespace zv::reg {
namespace {

// A new file object per call, so each operation sees the file as it is now.
RegistryHiveFile HiveOf(Root root) { return RegistryHiveFile(HivePath(root)); }

std::string JoinPath(std::string_view parent, std::string_view child) {
  // An empty parent is the root key. For example, parent "Software" with child "\Zv\" joins to
  // "Software\\Zv\" and normalises to "Software\Zv".
  if (parent.empty()) return RegistryHive::NormalisePath(child);
  return RegistryHive::NormalisePath(std::string(parent) + "\\" + std::string(child));
}

}  // namespace

std::string HivePath(Root root) {
  if (root == Root::LocalMachine) {
    const char* override_path = getenv("ZORVAGE_MACHINE_HIVE");
    // An empty variable counts as unset.
    if (override_path && *override_path) return override_path;
    return ProgramFolder() + "/machine.hive";
  }
  const char* config = getenv("XDG_CONFIG_HOME");
  std::string folder;
  // XDG_CONFIG_HOME is used only when it is absolute. Otherwise the path goes under $HOME/.config,
  // or under "/" when HOME is empty or unset.
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char* home = getenv("HOME");
    folder = std::string(home && *home ? home : "/") + "/.config";
  }
  return folder + "/zorvage/user.hive";
}

std::optional<RegistryKey> RegistryKey::Open(Root root, std::string_view path) {
  std::string clean = RegistryHive::NormalisePath(path);
  // Existence is checked against one load; the key may be deleted by another process right after.
  if (!HiveOf(root).Load().HasKey(clean)) return std::nullopt;
  return RegistryKey(root, clean);
}

std::optional<RegistryKey> RegistryKey::Create(Root root, std::string_view path) {
  std::string clean = RegistryHive::NormalisePath(path);
  RegistryHiveFile file = HiveOf(root);
  // An existing key is returned without writing, so this succeeds even when the file cannot be
  // written.
  if (file.Load().HasKey(clean)) return RegistryKey(root, clean);
  bool ok = file.Update([&](RegistryHive& hive) {
    // CreateKey also adds missing parents. The lambda always reports success, so only a failed
    // Update gives nullopt.
    hive.CreateKey(clean);
    return true;
  });
  if (!ok) return std::nullopt;
  return RegistryKey(root, clean);
}

std::optional<RegistryKey> RegistryKey::OpenSubkey(std::string_view name) const {
  return Open(root_, JoinPath(path_, name));
}

std::optional<RegistryKey> RegistryKey::CreateSubkey(std::string_view name) const {
  return Create(root_, JoinPath(path_, name));
}

std::optional<Value> RegistryKey::ReadValue(std::string_view name) const {
  return HiveOf(root_).Load().GetValue(path_, name);
}

std::optional<std::string> RegistryKey::ReadString(std::string_view name) const {
  std::optional<Value> value = ReadValue(name);
  if (!value || value->type != ValueType::String) return std::nullopt;
  return std::string(value->data.begin(), value->data.end());
}

std::optional<std::string> RegistryKey::ReadString(std::string_view name, std::size_t buffer_units) const {
  std::optional<std::string> text = ReadString(name);
  if (!text) return std::nullopt;
  // For example, buffer_units 5 keeps at most 4 UTF-16 units, while 0 and 1 both keep none.
  return text::CutToUtf16Units(*text, buffer_units == 0 ? 0 : buffer_units - 1);
}

std::optional<uint32_t> RegistryKey::ReadDword(std::string_view name) const {
  std::optional<Value> value = ReadValue(name);
  if (!value || value->type != ValueType::Dword || value->data.size() != 4) return std::nullopt;
  const std::vector<uint8_t>& d = value->data;
  // Little-endian, matching WriteDword: the bytes 01 00 00 00 read as 1.
  return uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24;
}

std::optional<std::vector<uint8_t>> RegistryKey::ReadBinary(std::string_view name) const {
  std::optional<Value> value = ReadValue(name);
  if (!value || value->type != ValueType::Binary) return std::nullopt;
  return std::move(value->data);
}

bool RegistryKey::WriteValue(std::string_view name, Value value) const {
  // The hive is reloaded inside Update, so the key's existence is checked against the file at
  // write time.
  return HiveOf(root_).Update([&](RegistryHive& hive) { return hive.SetValue(path_, name, std::move(value)); });
}

bool RegistryKey::WriteString(std::string_view name, std::string_view utf8) const {
  return WriteValue(name, Value{ValueType::String, std::vector<uint8_t>(utf8.begin(), utf8.end())});
}

bool RegistryKey::WriteDword(std::string_view name, uint32_t v) const {
  // Stored least significant byte first, as ReadDword expects.
  return WriteValue(name, Value{ValueType::Dword, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}});
}

bool RegistryKey::WriteBinary(std::string_view name, std::span<const uint8_t> data) const {
  return WriteValue(name, Value{ValueType::Binary, std::vector<uint8_t>(data.begin(), data.end())});
}

bool RegistryKey::DeleteValue(std::string_view name) const {
  return HiveOf(root_).Update([&](RegistryHive& hive) { return hive.DeleteValue(path_, name); });
}

std::vector<std::pair<std::string, Value>> RegistryKey::Values() const {
  return HiveOf(root_).Load().Values(path_);
}

std::vector<std::string> RegistryKey::SubkeyNames() const {
  return HiveOf(root_).Load().SubkeyNames(path_);
}

bool RegistryKey::DeleteSubkeyTree(std::string_view name) const {
  // A name that normalises to empty would make JoinPath return this key's own path and delete the
  // key itself, so it is refused.
  if (RegistryHive::NormalisePath(name).empty()) return false;
  return DeleteKeyTree(root_, JoinPath(path_, name));
}

bool DeleteKeyTree(Root root, std::string_view path) {
  // False when the path is empty or no such key exists in the file at update time.
  return HiveOf(root).Update([&](RegistryHive& hive) { return hive.DeleteTree(path); });
}

}  // namespace zv::reg
