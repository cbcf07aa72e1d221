/*
 * Tests TabList strip order and close planning. Append and Insert take ownership of a CChildFrame
 * and hand back its pointer, which the tests use to name tabs. Describe lists tabs in strip order
 * with '*' marking the active one. PlanClose only reports what closing would do, a kind and the
 * tab to activate, and the caller then applies it with set_active and Remove.
 */
#include "core/tabs/tab_list.h"

#include <gtest/gtest.h>

namespace zv::tabs {
namespace {

class TabListTest : public ::testing::Test {
protected:
  CChildFrame* Add(const char* address) { return list.Append(std::make_unique<CChildFrame>(address, "", "")); }
  TabList list;
};

TEST_F(TabListTest, ClosingTheActiveTabActivatesItsNeighbour) {
  CChildFrame* a = Add("a");
  CChildFrame* b = Add("b");
  CChildFrame* c = Add("c");
  list.set_active(b);
  EXPECT_EQ(list.Describe(), "a *b c");

  // The plan leaves the list unchanged. The test activates the planned tab before removing the old
  // one.
  TabList::ClosePlan plan = list.PlanClose(b);
  EXPECT_EQ(plan.kind, TabList::CloseKind::kRemove);
  EXPECT_EQ(plan.activate, c);
  list.set_active(plan.activate);
  list.Remove(b);
  EXPECT_EQ(list.Describe(), "a *c");

  plan = list.PlanClose(c);  // the last one in strip order falls back to the one before
  EXPECT_EQ(plan.activate, a);

  plan = list.PlanClose(a);  // not active: nothing to activate
  EXPECT_EQ(plan.kind, TabList::CloseKind::kRemove);
  EXPECT_EQ(plan.activate, nullptr);
}

TEST_F(TabListTest, LastTabRules) {
  CChildFrame* page = Add("http://a/");
  list.set_active(page);
  // A lone page tab is marked as the last tab, and removing it leaves no active tab.
  EXPECT_EQ(list.PlanClose(page).kind, TabList::CloseKind::kRemoveLast);
  list.Remove(page);
  EXPECT_EQ(list.active(), nullptr);

  CChildFrame* blank = Add("About:Blank");
  // A lone blank tab gives kNothing, and so does a tab that is not in the list.
  EXPECT_EQ(list.PlanClose(blank).kind, TabList::CloseKind::kNothing);
  CChildFrame stranger("x", "", "");
  EXPECT_EQ(list.PlanClose(&stranger).kind, TabList::CloseKind::kNothing);
}

TEST_F(TabListTest, InsertAndMoveKeepStripOrder) {
  Add("a");
  Add("c");
  list.Insert(1, std::make_unique<CChildFrame>("b", "", ""));
  EXPECT_EQ(list.Describe(), "a b c");
  list.Move(0, 2);
  EXPECT_EQ(list.Describe(), "b c a");
  // A move from an index past the end leaves the order unchanged.
  list.Move(5, 0);
  EXPECT_EQ(list.Describe(), "b c a");
}

TEST_F(TabListTest, AMovedTabClosesTowardItsNewNeighbours) {
  CChildFrame* a = Add("a");
  Add("b");
  CChildFrame* c = Add("c");
  list.set_active(a);
  list.Move(0, 1);  // a dragged past b
  EXPECT_EQ(list.Describe(), "b *a c");
  // Neighbours come from the current strip order, not the order of adding. A tab in the middle
  // activates the tab after it, and a tab at the end activates the tab before it.
  EXPECT_EQ(list.PlanClose(a).activate, c);
  list.Move(1, 2);  // and past c: now the last one
  EXPECT_EQ(list.Describe(), "b c *a");
  EXPECT_EQ(list.PlanClose(a).activate, c);
}

TEST_F(TabListTest, TabsAreFoundByTheirLastingId) {
  CChildFrame* a = Add("a");
  CChildFrame* b = Add("b");
  EXPECT_NE(a->id(), b->id());
  EXPECT_EQ(list.FindById(b->id()), b);
  std::uint64_t gone = a->id();
  list.Remove(a);
  EXPECT_EQ(list.FindById(gone), nullptr);
  EXPECT_NE(Add("c")->id(), gone);  // never reused
}

}  // namespace
}  // namespace zv::tabs
