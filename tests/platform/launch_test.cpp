#include "platform/launch.h"

#include "tests/platform/platform_test_env.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zv {
namespace {

using namespace std::chrono_literals;

std::string ReadWhenThere(const std::string& path) {
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
  EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "/platform_tests"));
  EXPECT_NE(ProgramFolder().back(), '/');
}

TEST(LaunchProgram, PassesOneArgumentAndNothingElse) {
  test::PlatformTestEnv env;
  const std::string report = env.folder() + "/report";
  // Blanks, quotes and shell syntax must reach the program untouched.
  const std::string argument = "launch-report|" + report + "|a b  \"c\" $(touch " + env.folder() + "/pwned); *";
  int leaked = open("/dev/null", O_RDONLY);  // not close-on-exec
  ASSERT_GE(leaked, 0);
  ASSERT_TRUE(LaunchProgram("platform_test_helper", argument));
  close(leaked);
  std::string text = ReadWhenThere(report);
  std::istringstream lines(text);
  std::string argc_line, argv_line, fds_line, ppid_line;
  std::getline(lines, argc_line);
  std::getline(lines, argv_line);
  std::getline(lines, fds_line);
  std::getline(lines, ppid_line);
  EXPECT_EQ(argc_line, "2");
  EXPECT_EQ(argv_line, argument);
  EXPECT_EQ(fds_line, "0 1 2");  // only the standard streams were inherited
  EXPECT_NE(ppid_line, std::to_string(getpid()));
  EXPECT_FALSE(std::filesystem::exists(env.folder() + "/pwned"));
  // Nothing is left for us to reap: the program is not our child.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(LaunchProgram, RunningProgramWithoutArgumentAndMissingProgram) {
  // The test program itself, asked to run no tests, ends at once.
  EXPECT_TRUE(LaunchProgram(std::nullopt, "--gtest_filter=NoSuchTest.None"));
  EXPECT_FALSE(LaunchProgram("no-such-program", std::nullopt));
  EXPECT_FALSE(LaunchProgram("no-such-program", "x"));
}

}  // namespace
}  // namespace zv
