/*
 * Checks the hourly update rule. UpdateIsDue compares an optional last-update time with a given
 * now. UpdateIsDueAt reads that time from the LastUpdate DWORD under the settings key. A missing
 * value, zero, or a time at least 3600 seconds old is due; anything newer, including a time after
 * now, is not.
 */
#include "core/app/update_check.h"

#include <gtest/gtest.h>

#include "core/app/config_folder.h"
#include "platform/registry.h"
#include "tests/support/isolated_home.h"

namespace zv::app {
namespace {

// A fixed now keeps the cases independent of the clock, and it leaves room for kNow - 3600 and
// kNow + 100 in a uint32.
constexpr std::uint32_t kNow = 1'800'000'000;

struct DueCase {
  const char* name;
  std::optional<std::uint32_t> last_update;
  bool due;
};

void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }

class UpdateIsDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(UpdateIsDueTest, AnHourOldOrOlderIsDue) {
  EXPECT_EQ(UpdateIsDue(GetParam().last_update, kNow), GetParam().due);
}

// The boundary pair: exactly 3600 seconds old is due, 3599 is not.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateIsDueTest,
                         ::testing::ValuesIn(std::vector<DueCase>{
                             {"NeverUpdated", std::nullopt, true},
                             {"ExactlyAnHourOld", kNow - 3600, true},
                             {"OneSecondShortOfAnHour", kNow - 3599, false},
                             {"JustNow", kNow, false},
                             {"Long", 0, true},
                             {"InTheFuture", kNow + 100, false},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

class UpdateRegistryTest : public ::testing::Test {
protected:
  // Creates the key when it is missing; each call opens it anew.
  reg::RegistryKey Settings() { return *reg::RegistryKey::Create(reg::Root::CurrentUser, kSettingsKey); }
  test::IsolatedHome home_;
};

TEST_F(UpdateRegistryTest, ReadsTheLastUpdateFromTheSettings) {
  EXPECT_TRUE(UpdateIsDueAt(kNow));  // no settings key at all
  Settings().WriteDword(kLastUpdateValue, kNow - 3599);
  EXPECT_FALSE(UpdateIsDueAt(kNow));
  Settings().WriteDword(kLastUpdateValue, kNow - 3600);
  EXPECT_TRUE(UpdateIsDueAt(kNow));
}

TEST_F(UpdateRegistryTest, AValueOfAnotherTypeCountsAsAbsent) {
  // The time written as text rather than as a DWORD is ignored, so the update counts as never done
  // and is due.
  Settings().WriteString(kLastUpdateValue, std::to_string(kNow));
  EXPECT_TRUE(UpdateIsDueAt(kNow));
}

}  // namespace
}  // namespace zv::app
