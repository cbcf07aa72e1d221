// A real MyConfig.db with the browser's tables inside an isolated home, and
// a way to record visits at chosen times.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/records/browsing_records.h"
#include "core/records/config_database.h"
#include "tests/support/isolated_home.h"

namespace zv::address {

class HistoryFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(database_.Open((home_.root() / "MyConfig.db").string()));
    ASSERT_TRUE(database_.CreateTables().empty());
  }

  // A visited page: a navigation, then its title (both at the next second).
  void Visit(const std::string& address, const std::string& title) {
    ++now_;
    records_.RecordVisit(address, address, records::VisitKind::kAddress);
    records_.RecordVisit(address, title, records::VisitKind::kTitle);
  }

  test::IsolatedHome home_;
  records::ConfigDatabase database_;
  std::uint32_t now_ = 1'700'000'000;
  records::BrowsingRecords records_{database_, [this] { return now_; }};
};

}  // namespace zv::address
