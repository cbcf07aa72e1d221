// Notices the pointer leaving a control even when the host window gets no
// further mouse message (the pointer left the window quickly). Every 100 ms,
// on the interface thread's GLib main context, it runs each registered watch;
// a watch answers whether to keep watching. The poller's timeout runs only
// while watches exist. Interface thread only.
#pragma once

#include <glib.h>

#include <cstdint>
#include <functional>
#include <map>

namespace zv {

class HoverPoller;

// Owner handle of one watch: destroying or resetting it cancels the watch, so
// a watch never outlives the control that holds the handle.
class HoverWatch {
 public:
  HoverWatch() = default;
  HoverWatch(const HoverWatch&) = delete;
  HoverWatch& operator=(const HoverWatch&) = delete;
  HoverWatch(HoverWatch&& other) noexcept;
  HoverWatch& operator=(HoverWatch&& other) noexcept;
  ~HoverWatch();

  void Reset();
  bool IsActive() const;

 private:
  friend class HoverPoller;
  explicit HoverWatch(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

class HoverPoller {
 public:
  static constexpr unsigned kIntervalMs = 100;
  // Answers true to keep the watch, false to drop it.
  using Check = std::function<bool()>;

  static HoverPoller& Instance();

  HoverWatch Watch(Check check);
  std::size_t WatchCount() const { return watches_.size(); }

 private:
  friend class HoverWatch;
  HoverPoller() = default;
  void Cancel(std::uint64_t id);
  bool Contains(std::uint64_t id) const { return watches_.count(id) != 0; }
  static gboolean OnTick(gpointer self);
  void Tick();

  std::map<std::uint64_t, Check> watches_;  // ordered oldest first
  std::uint64_t next_id_ = 1;
  guint timeout_id_ = 0;
};

}  // namespace zv
