/*
 * Decides from the stored LastUpdate time whether an hour has passed and, if so, starts the
 * updater silently on a detached thread.
 */
#include "core/app/update_check.h"

#include <ctime>
#include <thread>

#include "core/app/config_folder.h"
#include "platform/launch.h"
#include "platform/registry.h"

namespace zv::app {

bool UpdateIsDue(std::optional<std::uint32_t> last_update, std::uint32_t now) {
  if (!last_update) return true;
  // Widening to 64 bits keeps now - 3600 from wrapping: with now 1000 and last 0, -2600 >= 0 is
  // false, so no update is due.
  return std::int64_t{now} - kUpdateIntervalSeconds >= std::int64_t{*last_update};
}

bool UpdateIsDueAt(std::uint32_t now) {
  std::optional<std::uint32_t> last_update;
  if (auto settings = reg::RegistryKey::Open(reg::Root::CurrentUser, kSettingsKey)) {
    last_update = settings->ReadDword(kLastUpdateValue);
  }
  return UpdateIsDue(last_update, now);
}

void StartUpdater(std::optional<std::string> argument) {
  std::thread([argument = std::move(argument)] {
    LaunchProgram(std::string(kUpdaterProgram), argument);
  }).detach();
}

void UpdateCheck() {
  if (UpdateIsDueAt(static_cast<std::uint32_t>(std::time(nullptr)))) {
    StartUpdater(std::string(kSilentUpdateArgument));
  }
}

}  // namespace zv::app
