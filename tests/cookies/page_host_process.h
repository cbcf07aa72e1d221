// The test's handle on one cookie_page_host process: commands go in through
// a FIFO, output lines come back through the child's captured output.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace zv::test {

class PageHostProcess {
 public:
  PageHostProcess(const std::filesystem::path& cookie_file, const std::filesystem::path& folder,
                  const std::string& name);
  ~PageHostProcess();

  void Send(const std::string& command);
  // Output lines of the page host so far.
  std::vector<std::string> Lines() const;
  // Lines beginning with `prefix` that were not taken yet, in order.
  std::vector<std::string> TakeNew(const std::string& prefix);
  // Waits for a new line beginning with `prefix` and returns it (without
  // the prefix), or nothing after the time-out.
  std::optional<std::string> WaitFor(const std::string& prefix);

 private:
  std::filesystem::path fifo_;
  int fifo_fd_ = -1;
  std::unique_ptr<ChildProcess> child_;
  std::map<std::string, std::size_t> taken_;  // lines with a prefix already taken
};

}  // namespace zv::test
