#include "platform/launch.h"

#include <dlfcn.h>
#include <glib.h>

#include <cstdio>
#include <vector>

namespace zv {

std::string ProgramFolder() {
  gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
  if (!exe) return ".";
  gchar* folder = g_path_get_dirname(exe);
  std::string result = folder;
  g_free(folder);
  g_free(exe);
  return result;
}

void* LoadProgramModule(const std::string& file_name, bool bind_now) {
  const std::string path = ProgramFolder() + "/" + file_name;
  void* module = dlopen(path.c_str(), (bind_now ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
  if (!module) std::fprintf(stderr, "zorvage: cannot load %s: %s\n", path.c_str(), dlerror());
  return module;
}

bool LaunchProgram(const std::optional<std::string>& file_name,
                   const std::optional<std::string>& argument) {
  std::string program;
  if (file_name) {
    program = ProgramFolder() + "/" + *file_name;
  } else {
    gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
    if (!exe) return false;
    program = exe;
    g_free(exe);
  }
  std::vector<char*> argv{program.data()};
  std::string arg_copy = argument.value_or("");
  if (argument) argv.push_back(arg_copy.data());
  argv.push_back(nullptr);
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib starts the program through an
  // intermediate child that exits at once, so the program is adopted by init
  // and never becomes our zombie. Descriptors other than 0-2 are closed.
  GError* error = nullptr;
  gboolean ok = g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr,
                              nullptr, nullptr, &error);
  if (error) g_error_free(error);
  return ok;
}

}  // namespace zv
