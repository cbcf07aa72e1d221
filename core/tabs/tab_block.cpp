/*
 * Wraps one named shared-memory block per tab window. Create or CreateWithText makes the block on
 * one side and Open attaches to it on the other. Both sides then read and write the same bytes
 * through bytes(), ReadText and the 32-bit accessors. Each object owns its SharedMemory handle and
 * lets go of it when destroyed.
 */
#include "core/tabs/tab_block.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/shared_memory.h"
#include "platform/text_codec.h"

namespace zv::tabs {

std::string TabBlock::NameFor(std::uint64_t tab_window) {
  char name[32];
  // Only the low 32 bits of the id go into the name, as eight hex digits; for example, id 0x1ff
  // gives Zorvage_000001ff.
  std::snprintf(name, sizeof name, "Zorvage_%08x", static_cast<unsigned>(tab_window));
  return name;
}

TabBlock::TabBlock(std::unique_ptr<SharedMemory> memory) : memory_(std::move(memory)) {}

TabBlock::~TabBlock() = default;

std::unique_ptr<TabBlock> TabBlock::Create(std::uint64_t tab_window, std::size_t size) {
  if (size == 0) return nullptr;
  std::unique_ptr<SharedMemory> memory = SharedMemory::Create(NameFor(tab_window), size);
  // A block that already exists with a different size is refused, not resized.
  if (!memory || memory->size() != size) return nullptr;
  // A block left by an exchange that did not finish starts empty again.
  if (memory->existed()) std::memset(memory->data(), 0, size);
  return std::unique_ptr<TabBlock>(new TabBlock(std::move(memory)));
}

std::unique_ptr<TabBlock> TabBlock::CreateWithText(std::uint64_t tab_window, std::string_view text) {
  std::vector<std::uint8_t> bytes = text::Utf8ToUtf16LeBytes(text, true);
  // The byte count includes the terminating zero, so even an empty text makes a 2-byte block and
  // never hits Create's zero-size refusal.
  if (bytes.size() > kMaxStartBytes) return nullptr;
  std::unique_ptr<TabBlock> block = Create(tab_window, bytes.size());
  if (block) std::memcpy(block->memory_->data(), bytes.data(), bytes.size());
  return block;
}

std::unique_ptr<TabBlock> TabBlock::Open(std::uint64_t tab_window) {
  std::unique_ptr<SharedMemory> memory = SharedMemory::Open(NameFor(tab_window));
  if (!memory || memory->size() == 0) return nullptr;
  return std::unique_ptr<TabBlock>(new TabBlock(std::move(memory)));
}

std::span<std::uint8_t> TabBlock::bytes() const { return {memory_->data(), memory_->size()}; }

std::string TabBlock::ReadText() const { return text::Utf16LeBytesToUtf8(bytes()); }

// Reads the first four bytes little-endian, so 01 02 00 00 gives 513; a block shorter than four
// bytes gives nullopt.
std::optional<std::uint32_t> TabBlock::ReadUint32() const {
  if (memory_->size() < 4) return std::nullopt;
  const std::uint8_t* data = memory_->data();
  return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
         static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

void TabBlock::WriteUint32(std::uint32_t value) {
  if (memory_->size() < 4) return;
  for (int i = 0; i < 4; ++i) memory_->data()[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace zv::tabs
