// TabList: the ordered list of tab records of one main frame, in tab strip
// order, with the active tab. Owns every CChildFrame through unique_ptr.
//
// Holds the closing rules (which tab becomes active, when the last tab
// leaves a blank one, when closing does nothing); CMDIClient carries them
// out on the windows. Plain C++, interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/tabs/child_frame.h"

namespace zv::tabs {

class TabList {
public:
  std::size_t size() const { return tabs_.size(); }
  bool empty() const { return tabs_.empty(); }
  CChildFrame* at(std::size_t index) const { return tabs_[index].get(); }
  std::optional<std::size_t> IndexOf(const CChildFrame* tab) const;
  bool Contains(const CChildFrame* tab) const { return IndexOf(tab).has_value(); }
  // The tab with CChildFrame::id() `id`, or nullptr.
  CChildFrame* FindById(std::uint64_t id) const;

  CChildFrame* active() const { return active_; }
  // `tab` must be in the list (or nullptr for none).
  void set_active(CChildFrame* tab) { active_ = tab; }

  CChildFrame* Append(std::unique_ptr<CChildFrame> tab);
  CChildFrame* Insert(std::size_t index, std::unique_ptr<CChildFrame> tab);
  // Moves a tab to another strip position.
  void Move(std::size_t from, std::size_t to);

  // What closing `tab` means.
  enum class CloseKind {
    kNothing,       // not in the list, or the only tab and blank
    kRemove,        // one of several tabs: remove it
    kRemoveLast,    // the only tab with a page: remove it, then open a blank tab in its place
  };
  struct ClosePlan {
    CloseKind kind = CloseKind::kNothing;
    // The tab to activate first (the neighbour of an active tab), or nullptr.
    CChildFrame* activate = nullptr;
    std::size_t index = 0;
  };
  ClosePlan PlanClose(const CChildFrame* tab) const;

  // Takes the record out of the list (clearing the active tab when it was
  // active) and hands it to the caller, which destroys it.
  std::unique_ptr<CChildFrame> Remove(const CChildFrame* tab);

  // A short picture of the list for tests: titles in order, the active
  // one marked with "*", e.g. "a *b c".
  std::string Describe() const;

private:
  std::vector<std::unique_ptr<CChildFrame>> tabs_;
  CChildFrame* active_ = nullptr;
};

}  // namespace zv::tabs
