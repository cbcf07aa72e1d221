// Polling waits for tests: never a fixed sleep as the only wait.
#pragma once

#include <chrono>
#include <functional>

namespace zv::test {

// Calls `done` every `interval` until it returns true or `timeout` passes.
// Returns whether it became true.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20),
               std::chrono::milliseconds interval = std::chrono::milliseconds(50));

}  // namespace zv::test
