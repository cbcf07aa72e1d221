/*
 * Starts one cookie_page_host child, gives it the cookie file and a FIFO path, and writes
 * newline-ended commands into that FIFO. Replies are read back from the child's captured output.
 * For each prefix, a count records how many matching lines have been handed out so far, so that
 * TakeNew and WaitFor return each line only once.
 */
#include "tests/cookies/page_host_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "tests/support/wait.h"

namespace zv::test {

PageHostProcess::PageHostProcess(const std::filesystem::path& cookie_file,
                                 const std::filesystem::path& folder, const std::string& name)
    : fifo_(folder / (name + ".fifo")) {
  if (mkfifo(fifo_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  // Opening read-write means the open does not block waiting for the child to open the FIFO for
  // reading.
  fifo_fd_ = open(fifo_.c_str(), O_RDWR | O_CLOEXEC);
  child_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      BuiltFile("cookie_page_host").string(), cookie_file.string(), fifo_.string()});
}

PageHostProcess::~PageHostProcess() {
  // The child is ended before the FIFO is closed and removed.
  child_.reset();
  close(fifo_fd_);
  std::filesystem::remove(fifo_);
}

void PageHostProcess::Send(const std::string& command) {
  std::string line = command + "\n";
  std::size_t written = 0;
  // write may accept only part of the line, so the loop continues from where the last call
  // stopped.
  while (written < line.size()) {
    ssize_t done = write(fifo_fd_, line.data() + written, line.size() - written);
    if (done <= 0) throw std::runtime_error("cannot write to the page host");
    written += static_cast<std::size_t>(done);
  }
}

std::vector<std::string> PageHostProcess::Lines() const {
  std::vector<std::string> lines;
  std::istringstream output(child_->Output());
  for (std::string line; std::getline(output, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> PageHostProcess::TakeNew(const std::string& prefix) {
  std::vector<std::string> matching;
  for (const std::string& line : Lines()) {
    if (line.rfind(prefix, 0) == 0) matching.push_back(line.substr(prefix.size()));
  }
  // taken indexes into the matching lines and assumes that earlier output lines stay unchanged.
  std::size_t& taken = taken_[prefix];
  std::vector<std::string> fresh(matching.begin() + static_cast<std::ptrdiff_t>(taken),
                                 matching.end());
  taken = matching.size();
  return fresh;
}

std::optional<std::string> PageHostProcess::WaitFor(const std::string& prefix) {
  std::optional<std::string> found;
  std::vector<std::string> held;
  WaitUntil([&] {
    held = TakeNew(prefix);
    if (!held.empty()) found = held.front();
    return found.has_value();
  });
  // Lines after the first stay for the next call.
  taken_[prefix] -= held.empty() ? 0 : held.size() - 1;
  return found;
}

}  // namespace zv::test
