// The suite's registry: two roots, each one hive file shared by all of the
// user's processes.
//
//   Root::CurrentUser   $XDG_CONFIG_HOME/zorvage/user.hive
//                       (~/.config/zorvage/user.hive without XDG_CONFIG_HOME)
//   Root::LocalMachine  machine.hive in the program folder, or the file named
//                       by $ZORVAGE_MACHINE_HIVE
//
// Keys are backslash paths ("Software\\Zorvage"); names compare without ASCII
// case. A RegistryKey names an existing key; every read goes to the file and
// every write is an atomic locked update (see RegistryHiveFile), so a value
// written by one process is seen at once by the others. Once the key has been
// deleted (by anyone), writes through it fail.
//
// Strings are UTF-8 here; buffers the suite sizes in characters are given as
// UTF-16 unit counts. Copyable value type; usable from any thread.
#pragma once

#include "platform/registry_hive.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::reg {

enum class Root { CurrentUser, LocalMachine };

// Full path of the hive file of a root (see above).
std::string HivePath(Root root);

class RegistryKey {
 public:
  // Opens an existing key; nullopt when it does not exist.
  static std::optional<RegistryKey> Open(Root root, std::string_view path);
  // Opens the key, creating it and any missing parents; nullopt when the
  // hive cannot be written.
  static std::optional<RegistryKey> Create(Root root, std::string_view path);

  Root root() const { return root_; }
  const std::string& path() const { return path_; }

  std::optional<RegistryKey> OpenSubkey(std::string_view name) const;
  std::optional<RegistryKey> CreateSubkey(std::string_view name) const;

  // Typed reads: nullopt when the value is absent or of another type
  // (a dword must also be exactly 4 bytes).
  std::optional<Value> ReadValue(std::string_view name) const;
  std::optional<std::string> ReadString(std::string_view name) const;
  std::optional<uint32_t> ReadDword(std::string_view name) const;
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view name) const;

  // Reads a string value as into a buffer of `buffer_units` UTF-16 units
  // that keeps room for its terminating zero: the text is cut to at most
  // buffer_units - 1 units, at a character boundary.
  std::optional<std::string> ReadString(std::string_view name, std::size_t buffer_units) const;

  bool WriteValue(std::string_view name, Value value) const;
  bool WriteString(std::string_view name, std::string_view utf8) const;
  bool WriteDword(std::string_view name, uint32_t value) const;
  bool WriteBinary(std::string_view name, std::span<const uint8_t> data) const;

  // False when the value (or the key) did not exist.
  bool DeleteValue(std::string_view name) const;

  // Values in the order they were first written; subkey names sorted
  // without regard to case.
  std::vector<std::pair<std::string, Value>> Values() const;
  std::vector<std::string> SubkeyNames() const;

  // Deletes the subkey `name` with everything below it.
  bool DeleteSubkeyTree(std::string_view name) const;

 private:
  RegistryKey(Root root, std::string path) : root_(root), path_(std::move(path)) {}

  Root root_;
  std::string path_;
};

// Deletes a key with all its subkeys; false when it did not exist.
bool DeleteKeyTree(Root root, std::string_view path);

}  // namespace zv::reg
