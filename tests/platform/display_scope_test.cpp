/*
 * Checks that each X server gets its own scope name, and that window-message endpoints and
 * shared-memory blocks made under different $DISPLAY values stay apart even when the window id and
 * block name are the same. The first test maps display strings straight to scope names. The second
 * switches $DISPLAY with a scoped helper, creates an endpoint and a block under each value, and
 * then reaches each one again through a different spelling of the same server. Endpoints are made
 * and destroyed on a loop thread, through its context.
 */
#include "platform/display_scope.h"

#include "platform/shared_memory.h"
#include "platform/window_message_endpoint.h"
#include "platform/window_messages.h"
#include "tests/platform/loop_thread.h"
#include "tests/platform/platform_test_env.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace zv {
namespace {

using namespace std::chrono_literals;

TEST(DisplayScopeTest, OneScopePerXServer) {
  // The screen suffix is dropped and unix: counts as no host, while a named host stays separate.
  // Characters other than letters, digits, dots and hyphens become underscores; for example
  // [::1]:2 gives ___1__2.
  const std::pair<const char*, const char*> cases[] = {
      {":0", "display-0"},
      {":0.1", "display-0"},  // another screen of the same server
      {"unix:0", "display-0"},
      {":12", "display-12"},
      {"localhost:10.0", "display-localhost_10"},  // a forwarded display is another server
      {"build-box.lan:3", "display-build-box.lan_3"},
      {"[::1]:2", "display-___1__2"},
      {"tcp/example:1", "display-tcp_example_1"},
      {"", "display-none"},
      {"garbage", "display-garbage"},
      {"host:x/../y", "display-host_x_.._y"},
  };
  for (const auto& [display, scope] : cases) EXPECT_EQ(DisplayScopeOf(display), scope) << display;
}

// Switches $DISPLAY for the scope of the object.
class DisplayVariable {
 public:
  // The old value is copied before setenv because setenv may invalidate the pointer that getenv
  // returned.
  explicit DisplayVariable(const char* value) {
    if (const char* old = getenv("DISPLAY")) saved_ = old;
    setenv("DISPLAY", value, 1);
  }
  ~DisplayVariable() {
    if (saved_)
      setenv("DISPLAY", saved_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

 private:
  // An empty optional means $DISPLAY was unset, so the destructor unsets it again.
  std::optional<std::string> saved_;
};

TEST(DisplayScopeTest, SameWindowIdOnTwoDisplaysNamesTwoSocketsAndTwoBlocks) {
  test::PlatformTestEnv env;
  // The pid in the name keeps concurrent test runs from sharing one block.
  const std::string block = "Zorvage_00400001_" + std::to_string(getpid());
  std::unique_ptr<msg::WindowMessageEndpoint> first, second;  // outlive the loop thread
  std::unique_ptr<SharedMemory> first_block, second_block;
  test::LoopThread loop;
  {
    DisplayVariable display(":91");
    // The endpoint takes its scope from the $DISPLAY in force at this moment.
    loop.Run([&] {
      first = msg::WindowMessageEndpoint::Listen(4194305, [](const msg::WindowMessage&) { return int64_t{91}; },
                                                 loop.context());
    });
    first_block = SharedMemory::Create(block, 16);
  }
  {
    DisplayVariable display(":92.0");
    loop.Run([&] {
      second = msg::WindowMessageEndpoint::Listen(4194305, [](const msg::WindowMessage&) { return int64_t{92}; },
                                                  loop.context());
    });
    second_block = SharedMemory::Create(block, 16);
    // With $DISPLAY at :92.0, window 4194305 resolves to the second endpoint, so the reply is 92.
    EXPECT_EQ(msg::SendWindowMessage(4194305, msg::WindowMessage{1, 0, 0, 0, {}, 0}, 2000ms).value, 92);
  }
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  ASSERT_TRUE(first_block);
  ASSERT_TRUE(second_block);
  // The same name under another display makes a new, zeroed block rather than opening the first
  // one.
  EXPECT_FALSE(second_block->existed());
  first_block->data()[0] = 1;
  EXPECT_EQ(second_block->data()[0], 0);
  {
    // unix:91 names the same server as :91, so the message reaches the first endpoint and Open
    // finds the block that holds the byte 1.
    DisplayVariable display("unix:91");
    EXPECT_EQ(msg::SendWindowMessage(4194305, msg::WindowMessage{1, 0, 0, 0, {}, 0}, 2000ms).value, 91);
    std::unique_ptr<SharedMemory> opened = SharedMemory::Open(block);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->data()[0], 1);
  }
  // The endpoints are released on the loop thread, where they were created, before the loop goes
  // away.
  loop.Run([&] {
    first.reset();
    second.reset();
  });
}

}  // namespace
}  // namespace zv
