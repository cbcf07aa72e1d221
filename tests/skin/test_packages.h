// Helpers for the skin tests: byte-level package building (for damaged and
// hand-crafted packages the writer would never produce) and small files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zv::skin::test {

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian integers and raw names to a package under construction.
void PutU16(Bytes& out, std::uint16_t value);
void PutU32(Bytes& out, std::uint32_t value);
void PutEntry(Bytes& out, const std::string& rawName, std::uint8_t kind);

// A package holding "a.png" (3 bytes) and "sub/b.png" (2 bytes).
Bytes SmallPackage();

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Bytes ReadFile(const std::filesystem::path& path);

// The names the browser asks its skin for, and the capture editor's entries.
const std::vector<std::string>& BrowserSkinNames();
const std::vector<std::string>& CaptureSkinNames();

// The packages built from our artwork.
std::filesystem::path BuiltSkinDir();

}  // namespace zv::skin::test
