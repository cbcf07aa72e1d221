/*
 * Checks that DecideProcessRole makes a page host only when the first argument after the program
 * name is plain decimal digits naming a window that the given predicate reports as live. Any other
 * first argument becomes the start address unchanged. No argument leaves start_url empty. Each
 * case also checks that MayNameTabWindow agrees with the decision made when every window counts as
 * live.
 */
#include "core/app/process_role.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zv::app {
namespace {

struct RoleCase {
  const char* name;
  std::vector<const char*> argv;
  bool page_host;
  unsigned long tab_window;
  std::optional<std::string> start_url;
};

void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.name; }

class ProcessRoleTest : public ::testing::TestWithParam<RoleCase> {};

TEST_P(ProcessRoleTest, DecidesFromTheFirstArgument) {
  // The only ids the predicate treats as existing; 4194312, one past a live id, shows that digits
  // alone do not make a page host.
  const std::set<unsigned long> live_windows{4194311, 77};
  auto window_exists = [&live_windows](unsigned long id) { return live_windows.contains(id); };
  const RoleCase& c = GetParam();
  // Later arguments are ignored, so "77" followed by a URL is still a page host with no start
  // address.
  ProcessRole role = DecideProcessRole(c.argv, window_exists);
  EXPECT_EQ(role.page_host, c.page_host);
  EXPECT_EQ(role.tab_window, c.tab_window);
  EXPECT_EQ(role.start_url, c.start_url);
  // Before the display is open: could the argument name a window at all?
  EXPECT_EQ(MayNameTabWindow(c.argv), DecideProcessRole(c.argv, [](unsigned long) { return true; }).page_host);
}

// Zero, a leading sign, trailing text and a value too large for the id type each make the argument
// an address; an empty argument still counts as given, so start_url is "" rather than nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessRoleTest,
    ::testing::ValuesIn(std::vector<RoleCase>{
        {"NoArgumentIsABrowserWithTheDefaultAddress", {"zorvage"}, false, 0, std::nullopt},
        {"LiveWindowIdIsAPageHost", {"zorvage", "4194311"}, true, 4194311, std::nullopt},
        {"OnlyTheFirstArgumentCounts", {"zorvage", "77", "http://x/"}, true, 77, std::nullopt},
        {"DigitsNamingNoWindowAreTheStartAddress", {"zorvage", "4194312"}, false, 0, "4194312"},
        {"ZeroIsNoWindow", {"zorvage", "0"}, false, 0, "0"},
        {"TooLargeForAWindowIdIsAnAddress", {"zorvage", "99999999999999999999"}, false, 0,
         "99999999999999999999"},
        {"DigitsFollowedByTextAreAnAddress", {"zorvage", "77.com"}, false, 0, "77.com"},
        {"SignedNumberIsAnAddress", {"zorvage", "+77"}, false, 0, "+77"},
        {"AddressIsKeptUnchanged", {"zorvage", "geZorva://www.example.com/a b"}, false, 0,
         "geZorva://www.example.com/a b"},
        {"EmptyArgumentIsAnEmptyAddress", {"zorvage", ""}, false, 0, ""},
    }),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::app
