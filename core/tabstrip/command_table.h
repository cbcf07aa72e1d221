// The browser's command table: for each command id its menu text, the
// feature that carries it out and the rule that enables it. Menus, buttons
// and keys ask QueryCommand before showing or running a command, so a
// command whose feature is not part of this build shows but stays disabled.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// Features that carry out commands. A build enables the ones it has.
enum class Feature : std::uint32_t {
  kFrame = 1u << 0,        // tabs, full screen, frame commands
  kEdit = 1u << 1,         // standard edit commands
  kZoom = 1u << 2,
  kClosedList = 1u << 3,
  kSearch = 1u << 4,
  kAppInfo = 1u << 5,      // about, update check
  kStatistics = 1u << 6,   // experience plan
  kSpeed = 1u << 7,
  kForms = 1u << 8,
  kFavorites = 1u << 9,
  kBossKey = 1u << 10,
  kGameDoctor = 1u << 11,
  kLogin = 1u << 12,
};

using FeatureSet = std::uint32_t;

constexpr FeatureSet operator|(Feature a, Feature b) {
  return static_cast<FeatureSet>(a) | static_cast<FeatureSet>(b);
}
constexpr FeatureSet operator|(FeatureSet a, Feature b) { return a | static_cast<FeatureSet>(b); }

// What the enabled rules look at, gathered by the frame when it asks.
struct CommandContext {
  FeatureSet features = 0;
  int tabCount = 0;
  bool hasActiveTab = false;
  bool hasContextTab = false;
  bool contextTabLocked = false;
  bool allTabsLocked = false;
  bool loggedIn = false;
};

struct CommandState {
  bool known = false;    // the id is in the table
  bool enabled = false;
  bool checked = false;
  std::string text;      // menu text; empty for keys and buttons only
};

// The feature that carries out `id`, if the id is known.
std::optional<Feature> FeatureOf(int id);

CommandState QueryCommand(int id, const CommandContext& context);

// Zoom percent for a zoom menu command (32798..32805), or 0.
int ZoomPercentOf(int id);

}  // namespace zv
