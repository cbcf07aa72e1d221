/*
 * Loads the page-host module and looks up its two entry points. It returns a module only when both
 * entry points resolve.
 */
#include "core/app/page_host_module_loader.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/launch.h"

namespace zv::app {

std::optional<PageHostModule> LoadPageHostModule(bool bind_now) {
  void* handle = LoadProgramModule(tabs::kPageHostModuleFile, bind_now);
  if (!handle) return std::nullopt;
  PageHostModule module;
  module.run = reinterpret_cast<tabs::PageHostEntry>(dlsym(handle, tabs::kPageHostEntryName));
  module.run_for_later_window =
      reinterpret_cast<tabs::LaterWindowEntry>(dlsym(handle, tabs::kLaterWindowEntryName));
  // Because both entries must resolve, callers may call either pointer without a null check.
  if (!module.run || !module.run_for_later_window) {
    std::fprintf(stderr, "zorvage: %s lacks the page host entries\n", tabs::kPageHostModuleFile);
    return std::nullopt;
  }
  return module;
}

}  // namespace zv::app
