// The tab block: named shared memory "Zorvage_%08x" keyed by a tab
// window id, through which a tab and its page exchange what does not fit
// a message: the start text, the new tab window of a pop-up, the
// recent-games text, form texts.
//
// Each exchange is strictly sequential: one side creates the block right
// before a waiting send and drops it right after, the other side opens it
// while handling that send. The platform's shared memory makes it with mode
// 0600 and removes the name when the last holder lets go (or dies).
// Readers never trust the contents: texts end at the block's end at the
// latest.
// Any thread; one object per exchange.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zv {
class SharedMemory;
}

namespace zv::tabs {

class TabBlock {
public:
  // Sizes of the exchanges.
  static constexpr std::size_t kNewWindowBytes = 4;
  static constexpr std::size_t kRecentGamesBytes = 4096;
  static constexpr std::size_t kFormTextBytes = 8192;
  // A start text larger than this is refused (the block lives in memory).
  static constexpr std::size_t kMaxStartBytes = 1 << 20;

  // "Zorvage_%08x" with the tab window id.
  static std::string NameFor(std::uint64_t tab_window);

  // Creates the block of the tab window, `size` zero bytes; nullptr when
  // it cannot be made (or another exchange holds a block of another size).
  static std::unique_ptr<TabBlock> Create(std::uint64_t tab_window, std::size_t size);
  // Creates the start block holding `text` as UTF-16LE with its zero.
  static std::unique_ptr<TabBlock> CreateWithText(std::uint64_t tab_window, std::string_view text);
  // Opens the block another process created; nullptr when there is none.
  static std::unique_ptr<TabBlock> Open(std::uint64_t tab_window);

  ~TabBlock();
  TabBlock(const TabBlock&) = delete;
  TabBlock& operator=(const TabBlock&) = delete;

  std::span<std::uint8_t> bytes() const;
  // UTF-16LE text up to its first zero unit or the block's end.
  std::string ReadText() const;
  std::optional<std::uint32_t> ReadUint32() const;
  void WriteUint32(std::uint32_t value);

private:
  explicit TabBlock(std::unique_ptr<SharedMemory> memory);

  std::unique_ptr<SharedMemory> memory_;
};

}  // namespace zv::tabs
