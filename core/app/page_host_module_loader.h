// Loads the page-host module from the program folder (see
// core/tabs/page_host_module.h).
#pragma once

#include <optional>

#include "core/tabs/page_host_module.h"

namespace zv::app {

struct PageHostModule {
  tabs::PageHostEntry run = nullptr;
  tabs::LaterWindowEntry run_for_later_window = nullptr;
};

// Nothing, after saying why on standard error, when it cannot be loaded.
// `bind_now` as for LoadProgramModule.
std::optional<PageHostModule> LoadPageHostModule(bool bind_now);

}  // namespace zv::app
