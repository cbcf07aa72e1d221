#include "core/app/page_host_module_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/launch.h"

namespace zv::app {

std::optional<PageHostModule> LoadPageHostModule(bool bind_now) {
  const std::string path = ProgramFolder() + "/" + tabs::kPageHostModuleFile;
  void* handle = dlopen(path.c_str(), (bind_now ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "zorvage: cannot load the page host: %s\n", dlerror());
    return std::nullopt;
  }
  PageHostModule module;
  module.run = reinterpret_cast<tabs::PageHostEntry>(dlsym(handle, tabs::kPageHostEntryName));
  module.run_for_later_window =
      reinterpret_cast<tabs::LaterWindowEntry>(dlsym(handle, tabs::kLaterWindowEntryName));
  if (!module.run || !module.run_for_later_window) {
    std::fprintf(stderr, "zorvage: %s lacks the page host entries\n", path.c_str());
    return std::nullopt;
  }
  return module;
}

}  // namespace zv::app
