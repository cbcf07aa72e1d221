// Second process for the multi-process platform tests. The first argument
// names the role; the environment (XDG folders) comes from the test.
#include "platform/named_mutex.h"
#include "platform/named_semaphore.h"
#include "platform/registry.h"
#include "platform/shared_memory.h"
#include "platform/window_class_marker.h"
#include "platform/window_message_endpoint.h"
#include "platform/window_messages.h"

#include <glib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

// registry-writer <prefix> <count>: writes <prefix><i> = i into
// Software\Zorvage\Race, one locked update per value.
int RegistryWriter(const std::string& prefix, int count) {
  auto key = zv::reg::RegistryKey::Open(zv::reg::Root::CurrentUser, "Software\\Zorvage\\Race");
  if (!key) return 2;
  for (int i = 0; i < count; ++i)
    if (!key->WriteDword(prefix + std::to_string(i), static_cast<uint32_t>(i))) return 3;
  return 0;
}

// msg-echo <window id>: a window that answers the message-test protocol:
// 1 doubles lparam, 2 sleeps lparam ms, 3 sends 1(lparam) to window wparam
// and adds one, 99 ends the process.
int MessageEcho(uint64_t window_id) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  auto endpoint = zv::msg::WindowMessageEndpoint::Listen(window_id, [&](const zv::msg::WindowMessage& m) -> int64_t {
    switch (m.message) {
      case 1: return m.lparam * 2;
      case 2: g_usleep(static_cast<gulong>(m.lparam) * 1000); return 7;
      case 3: {
        zv::msg::WindowMessage back{1, 0, m.lparam, 0, {}, 0};
        return zv::msg::SendWindowMessage(m.wparam, back, std::chrono::milliseconds(3000)).value + 1;
      }
      case 99: g_main_loop_quit(loop); return 0;
      default: return 0;
    }
  });
  if (!endpoint) return 2;
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}

// Roles that take a named object and keep it until the test kills them.
[[noreturn]] void HoldForever() {
  for (;;) pause();
}

int HoldSharedMemory(const char* name, std::size_t size, int fill) {
  auto block = zv::SharedMemory::Create(name, size);
  if (!block) return 2;
  memset(block->data(), fill, block->size());
  HoldForever();
}

int HoldMutex(const char* name) {
  auto mutex = zv::NamedMutex::Create(name);
  if (!mutex || !mutex->Lock()) return 2;
  HoldForever();
}

int OwnSemaphore(const char* name) {
  auto semaphore = zv::NamedSemaphore::Create(name, 0, 1);
  if (!semaphore || !semaphore->owner()) return 2;
  HoldForever();
}

// Exit 0 when released, 3 when no owner lives.
int ReleaseSemaphore(const char* name) {
  auto semaphore = zv::NamedSemaphore::Open(name);
  if (!semaphore) return 3;
  return semaphore->Release() ? 0 : 4;
}

// The single-instance pattern: when an owner lives, signal it and exit 10;
// otherwise exit 11.
int CreateOrSignalSemaphore(const char* name) {
  auto semaphore = zv::NamedSemaphore::Create(name, 0, 1);
  if (!semaphore) return 2;
  if (semaphore->existed()) return semaphore->Release() ? 10 : 4;
  return 11;
}

int HoldMarker(const char* class_name, uint64_t window_id) {
  auto marker = zv::WindowClassMarker::Create(class_name, window_id);
  if (!marker) return 2;
  HoldForever();
}

// Started by the launch routine with one argument
// "launch-report|<report file>|<anything>": writes argc, that argument, the
// open descriptors and the parent pid into the report file.
int LaunchReport(int argc, char** argv) {
  std::string argument = argv[1];
  std::size_t first = argument.find('|');
  std::size_t second = argument.find('|', first + 1);
  if (second == std::string::npos) return 64;
  std::string report = argument.substr(first + 1, second - first - 1);
  std::string fds;
  GDir* dir = g_dir_open("/proc/self/fd", 0, nullptr);
  std::vector<int> open_fds;
  while (const char* entry = dir ? g_dir_read_name(dir) : nullptr) open_fds.push_back(atoi(entry));
  if (dir) g_dir_close(dir);  // its own descriptor was among the entries
  std::sort(open_fds.begin(), open_fds.end());
  for (int fd : open_fds) {
    if (fcntl(fd, F_GETFD) < 0) continue;  // the listing's own, closed now
    fds += (fds.empty() ? "" : " ") + std::to_string(fd);
  }
  std::string text = std::to_string(argc) + "\n" + argument + "\n" + fds + "\n" +
                     std::to_string(getppid()) + "\n";
  std::string temp = report + ".tmp";
  if (!g_file_set_contents(temp.c_str(), text.c_str(), static_cast<gssize>(text.size()), nullptr)) return 2;
  return rename(temp.c_str(), report.c_str()) == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  std::string role = argv[1];
  if (role.starts_with("launch-report|")) return LaunchReport(argc, argv);
  if (role == "registry-writer" && argc == 4) return RegistryWriter(argv[2], atoi(argv[3]));
  if (role == "msg-echo" && argc == 3) return MessageEcho(strtoull(argv[2], nullptr, 10));
  if (role == "shm-hold" && argc == 5) return HoldSharedMemory(argv[2], strtoul(argv[3], nullptr, 10), atoi(argv[4]));
  if (role == "mutex-hold" && argc == 3) return HoldMutex(argv[2]);
  if (role == "sem-own" && argc == 3) return OwnSemaphore(argv[2]);
  if (role == "sem-release" && argc == 3) return ReleaseSemaphore(argv[2]);
  if (role == "sem-create-or-signal" && argc == 3) return CreateOrSignalSemaphore(argv[2]);
  if (role == "marker-hold" && argc == 4) return HoldMarker(argv[2], strtoull(argv[3], nullptr, 10));
  fprintf(stderr, "unknown role %s\n", role.c_str());
  return 64;
}
