// One hive file on disk, shared by every process of the user.
//
// Readers take no lock: a writer replaces the file by rename, so a reader
// always sees a whole version. Writers hold an exclusive flock on
// "<hive>.lock" while they read, change and replace the file, so concurrent
// writers in several processes (or threads) never lose each other's changes.
// A file that does not parse is renamed to "<hive>.damaged-<time>" and the
// hive starts empty.
//
// Thread-safe; every call goes to the file, nothing is cached.
#pragma once

#include "platform/registry_hive.h"

#include <functional>
#include <string>

namespace zv::reg {

class RegistryHiveFile {
 public:
  explicit RegistryHiveFile(std::string path);

  const std::string& path() const { return path_; }

  // The current content; empty when the file is missing or was damaged.
  RegistryHive Load() const;

  // Runs `change` on the current content under the write lock and stores the
  // result when it returns true. Returns false when `change` declined or the
  // file could not be written.
  bool Update(const std::function<bool(RegistryHive&)>& change) const;

 private:
  enum class ReadResult { Ok, Missing, Damaged };
  ReadResult Read(RegistryHive& hive) const;
  void PutDamagedAside() const;
  bool Write(const RegistryHive& hive) const;

  std::string path_;
};

}  // namespace zv::reg
