// A control's statistics code ends up as a Statistics row when the program
// wires the toolkit's usage recorder to the configuration database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "core/records/config_database.h"
#include "core/records/statement.h"
#include "tests/toolkit/tree_fixtures.h"
#include "ui/toolkit/lu_button.h"

namespace zv {
namespace {

TEST(UsageEventTest, PressOfACountedButtonWritesAStatisticsRow) {
  // A per-process file name keeps parallel runs from sharing one database; the file is removed at
  // the end.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("zv-toolkit-usage-" + std::to_string(getpid()) + ".db");
  records::ConfigDatabase db;
  ASSERT_TRUE(db.Open(file.string()));
  ASSERT_TRUE(db.CreateTables().empty());
  // Each call inserts one Statistics row with the current time, the operation number and the value
  // text.
  ToolkitContext::Get().usage_recorder = [&db](int operation, const std::string& value) {
    records::Statement insert(db.handle(),
                              "INSERT INTO Statistics(OpTime, OpName, OpValue) VALUES(?, ?, ?)");
    insert.Bind(1, static_cast<std::int64_t>(std::time(nullptr))).Bind(2, operation).Bind(3, value);
    insert.Run();
  };

  const std::int64_t before = std::time(nullptr);
  test::HostedTree tree(100, 40);
  auto* button = tree.root->AddChild(
      std::make_unique<LUButton>(test::StripImage(20, 20, {0xFF0000FF, 0xFF00FF00}), 20));
  button->SetStatisticsCode(3021);
  // The button is centred at 0..20 by 10..30, so (5, 15) presses it.
  tree.Click(5, 15);
  // The recorder is reset before the query so that nothing later writes through the shared context
  // into this database.
  ToolkitContext::Get().usage_recorder = nullptr;

  records::Statement rows(db.handle(), "SELECT OpTime, OpName, OpValue FROM Statistics");
  ASSERT_TRUE(rows.Step());
  EXPECT_GE(rows.ColumnInt(0), before);
  // The click is expected to record operation 5 with the statistics code as text, in exactly one
  // row.
  EXPECT_EQ(rows.ColumnInt(1), 5);
  EXPECT_EQ(rows.ColumnText(2), "3021");
  EXPECT_FALSE(rows.Step());
  db.Close();
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace zv
