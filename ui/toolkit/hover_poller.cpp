#include "ui/toolkit/hover_poller.h"

#include <utility>
#include <vector>

namespace zv {

HoverWatch::HoverWatch(HoverWatch&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

HoverWatch& HoverWatch::operator=(HoverWatch&& other) noexcept {
  if (this != &other) {
    Reset();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

HoverWatch::~HoverWatch() { Reset(); }

void HoverWatch::Reset() {
  if (id_ != 0) HoverPoller::Instance().Cancel(std::exchange(id_, 0));
}

bool HoverWatch::IsActive() const { return id_ != 0 && HoverPoller::Instance().Contains(id_); }

HoverPoller& HoverPoller::Instance() {
  static HoverPoller poller;
  return poller;
}

HoverWatch HoverPoller::Watch(Check check) {
  std::uint64_t id = next_id_++;
  watches_.emplace(id, std::move(check));
  if (timeout_id_ == 0) timeout_id_ = g_timeout_add(kIntervalMs, &HoverPoller::OnTick, this);
  return HoverWatch(id);
}

void HoverPoller::Cancel(std::uint64_t id) { watches_.erase(id); }

gboolean HoverPoller::OnTick(gpointer self) {
  auto* poller = static_cast<HoverPoller*>(self);
  poller->Tick();
  if (!poller->watches_.empty()) return G_SOURCE_CONTINUE;
  poller->timeout_id_ = 0;
  return G_SOURCE_REMOVE;
}

void HoverPoller::Tick() {
  // A check may cancel any watch, its own included, or add new ones: walk a
  // snapshot of the ids and look each up again.
  std::vector<std::uint64_t> ids;
  ids.reserve(watches_.size());
  for (const auto& [id, check] : watches_) ids.push_back(id);
  for (std::uint64_t id : ids) {
    auto it = watches_.find(id);
    if (it == watches_.end()) continue;
    Check check = it->second;  // the entry may go away while it runs
    bool keep = check();
    it = watches_.find(id);
    if (!keep && it != watches_.end()) watches_.erase(it);
  }
}

}  // namespace zv
