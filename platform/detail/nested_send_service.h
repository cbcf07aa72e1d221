// Lets a thread that waits for the reply to a sent message keep handling
// messages sent to the endpoints whose main context it runs.
#pragma once

#include <poll.h>

#include <memory>
#include <vector>

namespace zv::msg {
class EndpointState;
}

namespace zv::msg::detail {

class NestedSendService {
 public:
  // Snapshot of the endpoints whose context the calling thread owns.
  static NestedSendService ForCurrentThread();

  // Appends the descriptors to watch (listening sockets and connections).
  void AddPollFds(std::vector<pollfd>& fds) const;
  // Handles what became ready; `fds` from index `first` are the ones added
  // by AddPollFds, in the same order.
  void ServeReady(const std::vector<pollfd>& fds, std::size_t first) const;
  bool empty() const { return endpoints_.empty(); }

 private:
  std::vector<std::shared_ptr<zv::msg::EndpointState>> endpoints_;
};

}  // namespace zv::msg::detail
