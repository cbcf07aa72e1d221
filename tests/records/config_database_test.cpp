/*
 * Checks ConfigDatabase: the schema CreateTables makes, reopening an existing file, the error
 * texts from open and create failures, and waiting on another connection's write lock. It uses the
 * fixture's database file and raw sqlite3 calls next to the class under test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "records_fixture.h"

namespace zv::records::testing {
namespace {

using DatabaseTest = RecordsFixture;

std::string Columns(ConfigDatabase& database, const std::string& table) {
  Statement info(database.handle(), ("PRAGMA table_info(" + table + ");").c_str());
  std::string columns;
  while (info.Step()) columns += info.ColumnText(1) + " " + info.ColumnText(2) + ";";
  return columns;
}

TEST_F(DatabaseTest, CreatesExactlyTheFourTablesInOrder) {
  // Ordering sqlite_master by rowid gives the order in which the tables were created.
  Statement tables(database_.handle(),
                   "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid;");
  std::vector<std::string> names;
  while (tables.Step()) names.push_back(tables.ColumnText(0));
  EXPECT_EQ(names, (std::vector<std::string>{"History", "Recycle", "Statistics", "RecentGames"}));

  EXPECT_EQ(Columns(database_, "History"), "LasTime INT;Title VARCHAR(256);Address VARCHAR(256);");
  EXPECT_EQ(Columns(database_, "Recycle"), "LasTime INT;Title VARCHAR(256);Address VARCHAR(256);");
  EXPECT_EQ(Columns(database_, "Statistics"), "OpTime INT;OpName INT;OpValue VARCHAR(256);");
  EXPECT_EQ(Columns(database_, "RecentGames"),
            "LasTime INT;PlatName VARCHAR(16);GameName VARCHAR(16);Address VARCHAR(100);");
}

TEST_F(DatabaseTest, SecondStartKeepsTablesAndRows) {
  records_.RecordVisit("http://a.example/", "http://a.example/", VisitKind::kAddress);
  database_.Close();
  ASSERT_TRUE(database_.Open(db_path()));
  // CreateTables returns one message per failed statement, so an empty list means the existing
  // tables were accepted with their rows kept.
  EXPECT_TRUE(database_.CreateTables().empty());
  EXPECT_EQ(CountRows("SELECT * FROM History;"), 1);
}

TEST_F(DatabaseTest, OpenFailureLeavesConnectionClosedWithMessage) {
  ConfigDatabase other;
  // The parent folder does not exist, so SQLite cannot create the file and its message is kept as
  // last_error.
  EXPECT_FALSE(other.Open((folder_ / "missing" / "MyConfig.db").string()));
  EXPECT_FALSE(other.is_open());
  EXPECT_EQ(other.last_error(), "unable to open database file");
}

TEST_F(DatabaseTest, EveryFailedCreateStatementReportsItsMessage) {
  const auto garbage = folder_ / "Garbage.db";
  std::ofstream(garbage) << std::string(4096, 'x');
  ConfigDatabase other;
  // Opening succeeds because SQLite reads the file only when first used; each of the four create
  // statements then fails with the same message.
  ASSERT_TRUE(other.Open(garbage.string()));
  std::vector<std::string> errors = other.CreateTables();
  EXPECT_EQ(errors, std::vector<std::string>(4, "file is not a database"));
}

TEST_F(DatabaseTest, WriteWaitsForAnotherConnectionsLock) {
  sqlite3* other = nullptr;
  // This second connection takes the write lock with BEGIN IMMEDIATE and commits after 300 ms on
  // another thread. RecordVisit must wait for that commit instead of failing, and both rows must
  // then be present.
  ASSERT_EQ(sqlite3_open(db_path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO Statistics VALUES(1, 2, 'x');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread holder([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  });

  records_.RecordVisit("http://locked.example/", "http://locked.example/", VisitKind::kAddress);
  holder.join();
  sqlite3_close(other);

  EXPECT_EQ(CountRows("SELECT * FROM History WHERE Address='http://locked.example/';"), 1);
  EXPECT_EQ(CountRows("SELECT * FROM Statistics;"), 1);
}

}  // namespace
}  // namespace zv::records::testing
