/*
 * Stores the frame's placement and its close-question flag under one current-user registry key.
 * Reads open the key and fall back to nothing or false when the key or the value is missing.
 * Writes create the key and skip the write if that fails.
 */
#include "core/frame/frame_settings.h"

#include "platform/registry.h"

namespace zv {
namespace {

constexpr const char* kKeyPath = "Software\\Zorvage";

std::optional<reg::RegistryKey> OpenKey() {
  return reg::RegistryKey::Open(reg::Root::CurrentUser, kKeyPath);
}

}  // namespace

std::optional<WindowPosition> FrameSettings::LoadPosition(std::span<const ScreenRect> monitors) {
  const auto key = OpenKey();
  if (!key) return std::nullopt;
  const auto bytes = key->ReadBinary("Position");
  if (!bytes) return std::nullopt;
  auto position = DecodeWindowPosition(*bytes);
  // A rectangle saved for a monitor layout that has since changed is placed onto the current
  // monitors before the frame uses it.
  if (position) position->normal = PlaceOnMonitors(position->normal, monitors);
  return position;
}

void FrameSettings::SavePosition(const WindowPosition& position) {
  if (const auto key = reg::RegistryKey::Create(reg::Root::CurrentUser, kKeyPath))
    key->WriteBinary("Position", EncodeWindowPosition(position));
}

bool FrameSettings::SkipCloseQuestion() {
  const auto key = OpenKey();
  // A missing key or value reads as 0, so the question is asked unless a nonzero value was stored.
  return key && key->ReadDword("OnClose").value_or(0) != 0;
}

void FrameSettings::SetSkipCloseQuestion() {
  if (const auto key = reg::RegistryKey::Create(reg::Root::CurrentUser, kKeyPath))
    key->WriteDword("OnClose", 1);
}

}  // namespace zv
