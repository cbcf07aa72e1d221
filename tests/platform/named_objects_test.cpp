/*
 * Tests the named cross-process objects: shared memory, named mutexes, named semaphores and window
 * class markers. Each test runs inside a PlatformTestEnv folder. Helper processes started through
 * StartHelper take an object, and PollUntil waits until the test can see it. The helpers are then
 * killed with SIGKILL, which checks that an object dies with its last holder, or is cleared by the
 * next look-up, and does not outlive a killed process.
 */
#include "platform/display_scope.h"
#include "platform/named_mutex.h"
#include "platform/named_semaphore.h"
#include "platform/shared_memory.h"
#include "platform/window_class_marker.h"
#include "tests/platform/loop_thread.h"
#include "tests/platform/platform_test_env.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace zv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Rechecks `done` every 5 ms; returns false once the time-out has passed without it turning true.
bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
  auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// A helper process that is killed with SIGKILL at the end of the scope.
class HeldByHelper {
 public:
  // StartHelper may return -1; KillHard then does nothing.
  explicit HeldByHelper(const std::vector<std::string>& args) : pid_(test::StartHelper(args)) {}
  ~HeldByHelper() { KillHard(); }
  // Safe to call twice, since pid_ becomes -1. The WaitHelper reaps the child, which is spawned
  // without automatic reaping.
  void KillHard() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    test::WaitHelper(pid_);
    pid_ = -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

// The backing file the tests expect for a block: the user id, DisplayScope() and the name, all
// under /dev/shm.
std::string SegmentPath(const std::string& name) {
  return "/dev/shm/zorvage-" + std::to_string(getuid()) + "-" + DisplayScope() + "-" + name;
}

class NamedObjectsTest : public ::testing::Test {
 protected:
  // Gives each test its own config and runtime folders, and restores the environment afterwards.
  test::PlatformTestEnv env_;
  // Names are global to the machine (shared memory), so each run gets its own.
  std::string Unique(const std::string& base) { return base + "_" + std::to_string(getpid()); }
};

TEST_F(NamedObjectsTest, SharedMemoryIsSharedAndGoesWithItsLastHandle) {
  const std::string name = Unique("Zorvage_0040000a");
  // Before any Create, Open finds nothing.
  EXPECT_FALSE(SharedMemory::Open(name));
  // Only this call uses the leading slash. The later calls without it reach the same block, so
  // both spellings name one block.
  auto first = SharedMemory::Create("/" + name, 8192);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->existed());
  EXPECT_EQ(first->size(), 8192u);
  // A newly created block starts zeroed.
  EXPECT_TRUE(std::all_of(first->data(), first->data() + 8192, [](uint8_t b) { return b == 0; }));
  first->data()[10] = 42;
  // A second Create opens the same block with its own size.
  auto second = SharedMemory::Create(name, 4);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->existed());
  // The size is the existing block's 8192, not the 4 that was asked for.
  EXPECT_EQ(second->size(), 8192u);
  EXPECT_EQ(second->data()[10], 42);
  // The block survives because `second` still holds it.
  first.reset();
  auto opened = SharedMemory::Open(name);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->data()[10], 42);
  opened.reset();
  second.reset();
  // Once the last handle is gone, the backing file is gone as well.
  EXPECT_FALSE(std::filesystem::exists(SegmentPath(name)));
  EXPECT_FALSE(SharedMemory::Open(name));
  // A name with an inner slash and a zero size are both refused.
  EXPECT_FALSE(SharedMemory::Create("bad/name", 4));
  EXPECT_FALSE(SharedMemory::Create(name, 0));
}

TEST_F(NamedObjectsTest, SharedMemoryOfAKilledProcessDoesNotOutliveIt) {
  const std::string name = Unique("Zorvage.HotKey.File");
  // The arguments are the name, the size 24 and the fill byte 65, which the poll below reads back
  // as 'A'.
  HeldByHelper holder({"shm-hold", name, "24", "65"});
  std::unique_ptr<SharedMemory> seen;
  // The helper fills the block after creating it, so wait for the fill too.
  ASSERT_TRUE(PollUntil([&] {
    seen = SharedMemory::Open(name);
    return seen && seen->size() == 24u && seen->data()[23] == 'A';
  }));
  holder.KillHard();
  // Our handle still works; when it goes, the block goes.
  EXPECT_EQ(seen->data()[0], 'A');
  seen.reset();
  // After the kill, this process held the last handle, so dropping it removed the file.
  EXPECT_FALSE(std::filesystem::exists(SegmentPath(name)));

  // Killed while the only holder: the next Open finds it dead and clears it.
  HeldByHelper again({"shm-hold", name, "24", "66"});
  // Waits until the file exists and can be opened. The handle Open returns is dropped straight
  // away.
  ASSERT_TRUE(PollUntil([&] { return std::filesystem::exists(SegmentPath(name)) && SharedMemory::Open(name); }));
  again.KillHard();
  // Nothing removed the file when the helper was killed.
  ASSERT_TRUE(std::filesystem::exists(SegmentPath(name)));
  // This Open sees that no holder is alive, refuses, and deletes the file.
  EXPECT_FALSE(SharedMemory::Open(name));
  EXPECT_FALSE(std::filesystem::exists(SegmentPath(name)));
  // A new creator gets a fresh, zeroed block.
  auto fresh = SharedMemory::Create(name, 24);
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->existed());
  EXPECT_EQ(fresh->data()[0], 0);
}

TEST_F(NamedObjectsTest, MutexExcludesThreadsAndProcessesAndIsFreedByDeath) {
  const std::string name = "Zorvage.HotKey.Lock";
  auto mutex = NamedMutex::Create(name);
  ASSERT_TRUE(mutex);
  EXPECT_FALSE(mutex->existed());
  ASSERT_TRUE(mutex->Lock());
  // The owning thread can lock it again without waiting, even with a zero time-out.
  EXPECT_TRUE(mutex->Lock(0ms));  // recursive for the owning thread
  // This undoes only the recursive lock, so the mutex is still held once.
  mutex->Unlock();
  // It starts as true, so a false can only come from TryLock.
  std::atomic<bool> other_thread_got{true};
  std::thread([&] { other_thread_got = mutex->TryLock(); }).join();
  EXPECT_FALSE(other_thread_got);
  auto second_handle = NamedMutex::Open(name);
  ASSERT_TRUE(second_handle);
  EXPECT_TRUE(second_handle->existed());
  // A second handle is refused while the first one holds the lock, even on the owning thread.
  EXPECT_FALSE(second_handle->TryLock());
  mutex->Unlock();
  EXPECT_TRUE(second_handle->TryLock());
  second_handle->Unlock();

  HeldByHelper holder({"mutex-hold", name});
  // Waits until the helper holds the lock. A successful TryLock means the helper has not locked it
  // yet, so it is released at once and polling goes on.
  ASSERT_TRUE(PollUntil([&] {
    if (!mutex->TryLock()) return true;
    mutex->Unlock();
    return false;
  }));
  auto start = Clock::now();
  EXPECT_FALSE(mutex->Lock(200ms));
  // 190 ms rather than 200 ms leaves slack for clock granularity; the check is that Lock waited
  // for about its whole time-out.
  EXPECT_GE(Clock::now() - start, 190ms);
  holder.KillHard();
  // The killed holder's lock becomes free within 2 s.
  EXPECT_TRUE(mutex->Lock(2000ms));
  mutex->Unlock();
}

TEST_F(NamedObjectsTest, MutexNameLivesWhileAHandleLives) {
  // The "is another process at it" test: Create reports a live holder.
  EXPECT_FALSE(NamedMutex::Open("Zorvage.Statistics"));
  {
    HeldByHelper holder({"mutex-hold", "Zorvage.Statistics"});
    // Waits until the helper has created the name.
    ASSERT_TRUE(PollUntil([&] { return NamedMutex::Open("Zorvage.Statistics") != nullptr; }));
    auto mine = NamedMutex::Create("Zorvage.Statistics");
    ASSERT_TRUE(mine);
    // Create on a live name reports that it already existed.
    EXPECT_TRUE(mine->existed());
  }
  // At this point the helper is dead and `mine` is gone, so the name no longer exists.
  auto after = NamedMutex::Create("Zorvage.Statistics");
  ASSERT_TRUE(after);
  EXPECT_FALSE(after->existed());
}

TEST_F(NamedObjectsTest, SemaphoreCountsReleasesFromOtherProcesses) {
  const std::string name = "Semaphore.PlexoClock";
  // Exit 3 means the helper found no owner.
  EXPECT_EQ(test::WaitHelper(test::StartHelper({"sem-release", name})), 3);  // no owner yet
  // The initial count is 0 and the maximum is 1; the first creator becomes the owner.
  auto semaphore = NamedSemaphore::Create(name, 0, 1);
  ASSERT_TRUE(semaphore);
  EXPECT_TRUE(semaphore->owner());
  // The count is 0, so Wait times out.
  EXPECT_FALSE(semaphore->Wait(50ms));
  EXPECT_EQ(test::WaitHelper(test::StartHelper({"sem-release", name})), 0);
  EXPECT_TRUE(semaphore->Wait(5000ms));
  // Two releases against a maximum of one count once.
  EXPECT_EQ(test::WaitHelper(test::StartHelper({"sem-release", name})), 0);
  EXPECT_EQ(test::WaitHelper(test::StartHelper({"sem-release", name})), 0);
  // After two releases against a maximum of 1, exactly one Wait succeeds.
  EXPECT_TRUE(semaphore->Wait(0ms));
  EXPECT_FALSE(semaphore->Wait(50ms));
  // A second instance finds the owner and signals it.
  EXPECT_EQ(test::WaitHelper(test::StartHelper({"sem-create-or-signal", name})), 10);
  EXPECT_TRUE(semaphore->Wait(5000ms));
  semaphore.reset();
  // Once the owner is dropped, a release finds no owner again. A create-or-signal then creates the
  // semaphore itself and exits 11.
  EXPECT_EQ(test::WaitHelper(test::StartHelper({"sem-release", name})), 3);
  EXPECT_EQ(test::WaitHelper(test::StartHelper({"sem-create-or-signal", name})), 11);
}

TEST_F(NamedObjectsTest, SemaphoreWatchRunsOnTheMainLoop) {
  // The initial count is 1 and the maximum is 5, so the watch fires once before any release.
  auto semaphore = NamedSemaphore::Create("Zorvage_1A2B.dmp", 1, 5);
  ASSERT_TRUE(semaphore);
  int signals = 0;
  // The callback returns true after signals 1 and 2 and false after 3, and that false ends the
  // watch.
  ASSERT_TRUE(semaphore->Watch(nullptr, [&] { return ++signals < 3; }));
  EXPECT_TRUE(test::IterateUntil(nullptr, [&] { return signals == 1; }));  // the initial count
  EXPECT_EQ(test::WaitHelper(test::StartHelper({"sem-release", "Zorvage_1A2B.dmp"})), 0);
  EXPECT_EQ(test::WaitHelper(test::StartHelper({"sem-release", "Zorvage_1A2B.dmp"})), 0);
  EXPECT_TRUE(test::IterateUntil(nullptr, [&] { return signals == 3; }));
  // The watch ended after the third signal: a fourth release stays counted.
  ASSERT_TRUE(NamedSemaphore::Open("Zorvage_1A2B.dmp")->Release());
  // Twenty non-blocking iterations give a stray watch callback the chance to run, if one were
  // still registered.
  for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(signals, 3);
  // The fourth release is still counted, because no watch consumed it.
  EXPECT_TRUE(semaphore->Wait(0ms));
}

TEST_F(NamedObjectsTest, SemaphoreOfAKilledOwnerIsGone) {
  HeldByHelper owner({"sem-own", "Semaphore.PlexoClock"});
  ASSERT_TRUE(PollUntil([&] { return NamedSemaphore::Open("Semaphore.PlexoClock") != nullptr; }));
  auto handle = NamedSemaphore::Open("Semaphore.PlexoClock");
  owner.KillHard();
  // An existing handle fails to release once its owner is dead.
  EXPECT_FALSE(handle->Release());
  EXPECT_FALSE(NamedSemaphore::Open("Semaphore.PlexoClock"));
  // A new creator becomes the owner of a fresh semaphore.
  auto fresh = NamedSemaphore::Create("Semaphore.PlexoClock", 0, 1);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->owner());
}

TEST_F(NamedObjectsTest, WindowClassExistsWhileAMarkerLives) {
  const std::string cls = "Plexoge_brevaltuno";
  EXPECT_FALSE(WindowOfClassExists(cls));
  // The window id is what WindowsOfClass reports back.
  auto mine = WindowClassMarker::Create(cls, 0x400001);
  ASSERT_TRUE(mine);
  EXPECT_EQ(WindowsOfClass(cls), (std::vector<uint64_t>{0x400001}));
  EXPECT_FALSE(WindowOfClassExists("OtherClass"));
  HeldByHelper other({"marker-hold", cls, "777"});
  // Waits until the helper's marker, with id 777, joins ours.
  ASSERT_TRUE(PollUntil([&] { return WindowsOfClass(cls).size() == 2; }));
  mine.reset();
  EXPECT_EQ(WindowsOfClass(cls), (std::vector<uint64_t>{777}));
  other.KillHard();
  // The look-up finds only the dead helper's marker, so it reports no window.
  EXPECT_FALSE(WindowOfClassExists(cls));
  // The dead marker's file was cleared away by the look-up.
  for (const auto& entry : std::filesystem::directory_iterator(env_.folder() + "/run/zorvage"))
    EXPECT_FALSE(entry.path().filename().string().starts_with("class.")) << entry.path();
}

}  // namespace
}  // namespace zv
