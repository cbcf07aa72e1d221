// The in-memory content of one registry hive and its file format.
//
// A hive is a flat set of keys addressed by backslash paths ("Software\Zorvage");
// every key holds typed values in the order they were first written. Key and
// value names compare without regard to ASCII case and keep the spelling of
// their first creation. The root key has the empty path and always exists.
//
// File format, version 1 (all integers little-endian):
//   bytes 0..7   magic "ZVHIVE\r\n"
//   bytes 8..11  format version (1)
//   bytes 12..15 payload length in bytes
//   bytes 16..47 SHA-256 of the payload
//   payload      a GVariant of type a(sa(suay)) in normal form: one entry per
//                key (path, values), each value (name, type, data bytes).
// Strings are stored as UTF-8, dwords as 4 bytes little-endian.
//
// Plain data, no locking: RegistryHiveFile does the file and lock work.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::reg {

// Value types, numbered as the suite's registry tables name them.
enum class ValueType : uint32_t { String = 1, Binary = 3, Dword = 4 };

struct Value {
  ValueType type = ValueType::String;
  std::vector<uint8_t> data;

  bool operator==(const Value&) const = default;
};

struct HiveKey {
  std::string path;  // as first spelled, without leading or trailing backslash
  std::vector<std::pair<std::string, Value>> values;  // in first-write order
};

class RegistryHive {
 public:
  RegistryHive();

  // Cleans a path: repeated, leading and trailing backslashes removed.
  static std::string NormalisePath(std::string_view path);

  bool HasKey(std::string_view path) const;
  // Creates the key and every missing parent key.
  void CreateKey(std::string_view path);
  // Removes the key and all keys below it; false when it did not exist.
  // The root key cannot be removed.
  bool DeleteTree(std::string_view path);
  // Names of the direct subkeys, sorted without regard to case.
  std::vector<std::string> SubkeyNames(std::string_view path) const;

  // Value access on an existing key (false / nullopt when the key is absent).
  std::optional<Value> GetValue(std::string_view path, std::string_view name) const;
  bool SetValue(std::string_view path, std::string_view name, Value value);
  bool DeleteValue(std::string_view path, std::string_view name);
  std::vector<std::pair<std::string, Value>> Values(std::string_view path) const;

  // File format (see above). Parse returns nullopt for any damage: wrong
  // magic, unknown version, bad length, checksum mismatch or a payload that
  // is not in normal form.
  std::vector<uint8_t> Serialise() const;
  static std::optional<RegistryHive> Parse(const std::vector<uint8_t>& bytes);

 private:
  HiveKey* Find(std::string_view path);
  const HiveKey* Find(std::string_view path) const;

  std::vector<HiveKey> keys_;  // keys_[0] is the root
};

// ASCII-case-insensitive equality, as key and value names compare.
bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace zv::reg
