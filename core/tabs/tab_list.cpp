/*
 * Keeps the tabs in a vector of owning pointers plus a raw pointer to the active one. Lookups scan
 * linearly by address or by id. PlanClose only decides what closing means; Remove carries out the
 * removal and hands ownership back to the caller.
 */
#include "core/tabs/tab_list.h"

#include <algorithm>

#include "core/tabs/address_rules.h"

namespace zv::tabs {

std::optional<std::size_t> TabList::IndexOf(const CChildFrame* tab) const {
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].get() == tab) return i;
  return std::nullopt;
}

CChildFrame* TabList::FindById(std::uint64_t id) const {
  for (const auto& tab : tabs_)
    if (tab->id() == id) return tab.get();
  return nullptr;
}

CChildFrame* TabList::Append(std::unique_ptr<CChildFrame> tab) { return Insert(tabs_.size(), std::move(tab)); }

CChildFrame* TabList::Insert(std::size_t index, std::unique_ptr<CChildFrame> tab) {
  // An index past the end appends instead of failing.
  index = std::min(index, tabs_.size());
  CChildFrame* raw = tab.get();
  tabs_.insert(tabs_.begin() + static_cast<std::ptrdiff_t>(index), std::move(tab));
  return raw;
}

// `to` is the tab's final position: with [a,b,c], Move(0, 2) erases a to give [b,c], then inserts
// at 2 to give [b,c,a].
void TabList::Move(std::size_t from, std::size_t to) {
  if (from >= tabs_.size() || to >= tabs_.size() || from == to) return;
  std::unique_ptr<CChildFrame> tab = std::move(tabs_[from]);
  tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(from));
  tabs_.insert(tabs_.begin() + static_cast<std::ptrdiff_t>(to), std::move(tab));
}

TabList::ClosePlan TabList::PlanClose(const CChildFrame* tab) const {
  ClosePlan plan;
  std::optional<std::size_t> index = IndexOf(tab);
  if (!index) return plan;
  plan.index = *index;
  if (tabs_.size() == 1) {
    plan.kind = IsBlankAddress(tab->address()) ? CloseKind::kNothing : CloseKind::kRemoveLast;
    return plan;
  }
  plan.kind = CloseKind::kRemove;
  if (tab == active_) {
    // Prefers the tab to the right and falls back to the left one at the end, so closing active c
    // in [a,b,c] activates b.
    std::size_t neighbour = *index + 1 < tabs_.size() ? *index + 1 : *index - 1;
    plan.activate = tabs_[neighbour].get();
  }
  return plan;
}

std::unique_ptr<CChildFrame> TabList::Remove(const CChildFrame* tab) {
  std::optional<std::size_t> index = IndexOf(tab);
  if (!index) return nullptr;
  std::unique_ptr<CChildFrame> removed = std::move(tabs_[*index]);
  tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(*index));
  // Leaves active_ null so it never points at the freed record; nothing here picks another active
  // tab.
  if (active_ == tab) active_ = nullptr;
  return removed;
}

std::string TabList::Describe() const {
  std::string text;
  for (const auto& tab : tabs_) {
    if (!text.empty()) text.push_back(' ');
    if (tab.get() == active_) text.push_back('*');
    text.append(tab->title());
  }
  return text;
}

}  // namespace zv::tabs
