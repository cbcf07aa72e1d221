/*
 * Loads and stores one RegistryHive file that several processes share. Read takes the whole file
 * and parses it. Load reads without any lock and takes the write lock only when the file does not
 * parse. Update holds an exclusive flock on "<hive>.lock" while it reads, applies the caller's
 * change and stores the result through Write. Write puts the bytes in a temporary file and renames
 * it over the hive, so a reader sees either the old file or the new one in full.
 */
#include "platform/registry_hive_file.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace zv::reg {
namespace {

// Holds an exclusive flock on a lock file for its lifetime.
class WriteLock {
 public:
  // The lock file is created if needed, because flock needs an open descriptor. An interrupted
  // flock is retried. Any other failure leaves fd_ at -1, so held() reports false.
  explicit WriteLock(const std::string& lock_path) {
    fd_ = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// `missing` is set only when open fails with ENOENT. A read error after a successful open counts
// as a failure, not as missing.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, bool& missing) {
  missing = false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return false;
  }
  out.clear();
  uint8_t buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  close(fd);
  return true;
}

// A short write carries on from `done`. A write that returns zero counts as failure, so the loop
// cannot spin forever.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

RegistryHiveFile::RegistryHiveFile(std::string path) : path_(std::move(path)) {}

RegistryHiveFile::ReadResult RegistryHiveFile::Read(RegistryHive& hive) const {
  std::vector<uint8_t> bytes;
  bool missing = false;
  // An open error other than ENOENT, such as EACCES, is reported as Damaged.
  if (!ReadWholeFile(path_, bytes, missing)) return missing ? ReadResult::Missing : ReadResult::Damaged;
  std::optional<RegistryHive> parsed = RegistryHive::Parse(bytes);
  if (!parsed) return ReadResult::Damaged;
  // `hive` is replaced only on success. After Missing or Damaged the caller's object is left
  // untouched, so a default hive stays empty.
  hive = std::move(*parsed);
  return ReadResult::Ok;
}

void RegistryHiveFile::PutDamagedAside() const {
  std::string aside = path_ + ".damaged-" + std::to_string(time(nullptr));
  rename(path_.c_str(), aside.c_str());
}

RegistryHive RegistryHiveFile::Load() const {
  RegistryHive hive;
  if (Read(hive) != ReadResult::Damaged) return hive;
  // Damaged: look again under the lock (a writer may have just fixed it)
  // before putting the file aside.
  WriteLock lock(path_ + ".lock");
  RegistryHive again;
  // The file is put aside only while the lock is held, so a file that a writer is replacing at
  // that moment is never renamed away.
  if (Read(again) == ReadResult::Damaged && lock.held()) PutDamagedAside();
  return again;
}

bool RegistryHiveFile::Update(const std::function<bool(RegistryHive&)>& change) const {
  // The folder must exist before the lock file can be created beside the hive.
  gchar* folder = g_path_get_dirname(path_.c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  WriteLock lock(path_ + ".lock");
  if (!lock.held()) return false;
  RegistryHive hive;
  // A Missing file leaves `hive` empty, so the first Update starts from an empty hive.
  if (Read(hive) == ReadResult::Damaged) {
    PutDamagedAside();
    hive = RegistryHive();
  }
  if (!change(hive)) return false;
  return Write(hive);
}

bool RegistryHiveFile::Write(const RegistryHive& hive) const {
  // The temporary file lives in the hive's own folder, so the rename stays on one file system and
  // replaces the hive in one step.
  std::string temp = path_ + ".tmp-" + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The data is flushed before the rename, so the hive name never points at bytes that were not
  // written. A failed close also counts as failure.
  bool ok = WriteAll(fd, hive.Serialise()) && fdatasync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), path_.c_str()) == 0) return true;
  unlink(temp.c_str());
  return false;
}

}  // namespace zv::reg
