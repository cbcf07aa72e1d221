// A fresh MyConfig.db with the browser's tables in an isolated home folder
// (which also holds the registry hive), and a clock the test sets by hand.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/records/browsing_records.h"
#include "core/records/config_database.h"
#include "core/records/statement.h"
#include "tests/support/isolated_home.h"

namespace zv::records::testing {

// Noon of a fixed local day, so that an hour either way stays on that day.
inline std::uint32_t LocalNoon(int year, int month, int day) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  return static_cast<std::uint32_t>(std::mktime(&local));
}

class RecordsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = home_.root();
    ASSERT_TRUE(database_.Open(db_path()));
    ASSERT_TRUE(database_.CreateTables().empty());
  }
  void TearDown() override {
    database_.Close();
  }

  std::string db_path() const { return (folder_ / "MyConfig.db").string(); }

  // Number of rows of `sql`'s first column that the statement returns.
  int CountRows(const char* sql) {
    Statement select(database_.handle(), sql);
    int rows = 0;
    while (select.Step()) ++rows;
    return rows;
  }

  test::IsolatedHome home_;
  std::filesystem::path folder_;
  ConfigDatabase database_;
  std::uint32_t now_ = LocalNoon(2026, 6, 10);
  BrowsingRecords records_{database_, [this] { return now_; }};
};

}  // namespace zv::records::testing
