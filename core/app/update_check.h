// Starting the outside updater "Freshset" from the program folder when the
// last update is an hour old or more. The updater is started from a
// short-lived worker thread so that process creation never blocks the
// interface thread; nobody waits for the updater. Registry reads happen on
// the calling (interface) thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv::app {

inline constexpr const char* kUpdaterProgram = "Freshset";
inline constexpr const char* kSilentUpdateArgument = "/s";
inline constexpr const char* kLastUpdateValue = "LastUpdate";
inline constexpr std::uint32_t kUpdateIntervalSeconds = 3600;

// True unless `last_update` is known and less than an hour before `now`.
bool UpdateIsDue(std::optional<std::uint32_t> last_update, std::uint32_t now);

// Reads "LastUpdate" from the settings key and decides for `now`.
bool UpdateIsDueAt(std::uint32_t now);

// Starts the updater with `argument` (none for a manual check) on a worker
// thread. A missing or unstartable updater is silently ignored.
void StartUpdater(std::optional<std::string> argument);

// The start-up and timer check: a silent update when one is due.
void UpdateCheck();

}  // namespace zv::app
