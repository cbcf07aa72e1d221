/*
 * Holds one tab's state: address, title, note prefix, form text, back/forward availability and
 * recognised game. The constructor fills it through MakeTabStart, and navigation, URL, title and
 * command-state events update it. Several methods return whether a value changed.
 * TakeTypedNavigation consumes the flag that Navigate sets.
 */
#include "core/tabs/child_frame.h"

#include <algorithm>
#include <cctype>

#include "core/tabs/address_rules.h"

namespace zv::tabs {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

CChildFrame::CChildFrame(std::string_view address, std::string_view form_text, std::string_view cookie_text)
    : id_(++last_id_) {
  TabStart start = MakeTabStart(address, form_text, cookie_text);
  address_ = std::move(start.address);
  title_ = std::move(start.title);
  note_prefix_ = std::move(start.note_prefix);
  form_text_ = std::move(start.form_text);
  // Without an address no start text is kept, so cookie lines alone never reach a tab that waits
  // for a pop-up.
  if (!address_.empty()) start_text_ = std::move(start.start_text);
}

std::string CChildFrame::Navigate(std::string_view text, bool* changed) {
  // The comparison uses the text as typed, before the typed scheme is mapped.
  if (changed) *changed = text != address_;
  address_ = MapTypedScheme(text);
  title_ = TitleForAddress(address_);
  typed_navigation_ = true;
  return address_;
}

bool CChildFrame::UrlChanged(std::string_view url) {
  bool changed = url != address_;
  address_ = std::string(url);
  title_ = TitleForAddress(address_);
  return changed;
}

bool CChildFrame::TakeTypedNavigation() {
  bool was_typed = typed_navigation_;
  typed_navigation_ = false;
  // The flag is reset on each call, so a typed navigation is reported once, and a blank page is
  // never reported.
  return was_typed && !IsBlankAddress(address_);
}

void CChildFrame::TitleChanged(std::string_view title) { title_ = TitleForPageTitle(address_, title); }

void CChildFrame::CommandStateChanged(bool forward, bool enabled) {
  (forward ? can_go_forward_ : can_go_back_) = enabled;
}

bool CChildFrame::SetGame(std::string platform_name, std::string game_name) {
  std::string label = GameLabel(platform_name, game_name);
  platform_name_ = std::move(platform_name);
  game_name_ = std::move(game_name);
  // Only the label is compared, so while no game is set a platform change reports no change.
  bool changed = label != game_label_;
  game_label_ = std::move(label);
  return changed;
}

bool CChildFrame::ClearGame() { return SetGame({}, {}); }

CChildFrame::RecognitionResult CChildFrame::ApplyRecognition(RecognitionKind kind, std::string_view asked,
                                                             std::string_view answer) {
  RecognitionResult result;
  const std::string& current = kind == RecognitionKind::kByAddress ? address_ : title_;
  // An answer whose asked value no longer equals the tab's address or title is dropped.
  // Recognition by title never replaces a game that is already known.
  if (!EqualNoCase(current, asked)) return result;
  if (kind == RecognitionKind::kByTitle && !game_name_.empty()) return result;
  result.applied = true;
  std::size_t tab = answer.find('\t');
  if (tab == std::string_view::npos) {
    result.label_changed = SetGame({}, {});
  } else {
    // The answer is split at the first tab: the platform comes before it and the game after it. An
    // answer without a tab clears the game.
    result.label_changed = SetGame(std::string(answer.substr(0, tab)), std::string(answer.substr(tab + 1)));
    result.game_known = true;
  }
  return result;
}

}  // namespace zv::tabs
