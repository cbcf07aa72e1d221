// CChildFrame: the browser's record of one tab (address, title, note
// prefix, game identity, form text, speed and zoom, back/forward flags).
//
// Owned by CMDIClient's tab list through std::unique_ptr. It holds state
// and the rules that change it; windows (the tab window, buttons, address
// bar) are driven by CMDIClient from what these methods return.
// Interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _GdkPixbuf GdkPixbuf;

namespace zv::tabs {

class CChildTab;

// Game speed of a tab; the speed feature gives these their meaning.
struct SpeedSettings {
  int percent = 100;
  int step = 10;
  bool active = false;
  int burst_seconds = 10;
  int rest_seconds = 10;
  bool alternating = false;
};

// What page recognition was asked with.
enum class RecognitionKind { kByAddress = 2, kByTitle = 3 };

class CChildFrame {
public:
  // `address` and `form_text` as the tab was opened with; `cookie_text` is
  // the process-wide cookie text appended to the start text.
  CChildFrame(std::string_view address, std::string_view form_text, std::string_view cookie_text);
  virtual ~CChildFrame() = default;
  CChildFrame(const CChildFrame&) = delete;
  CChildFrame& operator=(const CChildFrame&) = delete;

  // A number that names this tab for its whole life and is never reused
  // within the process (for models that keep tabs by id).
  std::uint64_t id() const { return id_; }
  const std::string& address() const { return address_; }
  const std::string& title() const { return title_; }
  const std::string& note_prefix() const { return note_prefix_; }
  // The text on the tab button: note prefix + title.
  std::string tab_text() const { return note_prefix_ + title_; }
  const std::string& platform_name() const { return platform_name_; }
  const std::string& game_name() const { return game_name_; }
  const std::string& game_label() const { return game_label_; }
  const std::string& form_text() const { return form_text_; }
  std::vector<std::string>& pending_form_texts() { return pending_form_texts_; }
  SpeedSettings& speed() { return speed_; }
  std::int32_t zoom_percent() const { return zoom_percent_; }
  void set_zoom_percent(std::int32_t percent) { zoom_percent_ = percent; }
  bool can_go_back() const { return can_go_back_; }
  bool can_go_forward() const { return can_go_forward_; }
  bool typed_navigation() const { return typed_navigation_; }
  void set_note_prefix(std::string prefix) { note_prefix_ = std::move(prefix); }

  // The start text (address, "\n", cookie lines) written into the tab
  // block at creation; empty for a tab that waits for a pop-up.
  const std::string& start_text() const { return start_text_; }
  // The page reported ready: the start text is no longer needed.
  void ReleaseStartText() { start_text_.clear(); }

  // The site icon in use; owned by the icon cache.
  GdkPixbuf* site_icon() const { return site_icon_; }
  void set_site_icon(GdkPixbuf* icon) { site_icon_ = icon; }

  CChildTab* tab_window() const { return tab_window_; }
  void set_tab_window(CChildTab* tab) { tab_window_ = tab; }

  // The address bar navigates this tab to `text`. Returns the address to
  // send to the page (the own typed scheme mapped to http). `*changed` says
  // whether the text differed from the address (a navigation to report).
  std::string Navigate(std::string_view text, bool* changed);

  // The page reports a completed navigation. Returns true when the address
  // differed from the previous one.
  bool UrlChanged(std::string_view url);
  // Clears the typed-navigation flag; true when it was set and the address
  // should go into the typed address list (never the blank page).
  bool TakeTypedNavigation();

  void TitleChanged(std::string_view title);
  void CommandStateChanged(bool forward, bool enabled);

  // A recognition answer for the text the tab was asked with. Returns true
  // when it applied (the label may or may not have changed).
  struct RecognitionResult {
    bool applied = false;
    bool label_changed = false;
    bool game_known = false;  // platform and game set: record the game
  };
  RecognitionResult ApplyRecognition(RecognitionKind kind, std::string_view asked, std::string_view answer);
  // The page left the product site: no game any more. True when the label changed.
  bool ClearGame();

private:
  bool SetGame(std::string platform_name, std::string game_name);

  static inline std::uint64_t last_id_ = 0;
  std::uint64_t id_;
  std::string address_;
  std::string title_;
  std::string note_prefix_;
  std::string platform_name_;
  std::string game_name_;
  std::string game_label_ = " ";
  std::string form_text_;
  std::vector<std::string> pending_form_texts_;
  std::string start_text_;
  SpeedSettings speed_;
  std::int32_t zoom_percent_ = 100;
  bool can_go_back_ = false;
  bool can_go_forward_ = false;
  bool typed_navigation_ = false;
  CChildTab* tab_window_ = nullptr;
  GdkPixbuf* site_icon_ = nullptr;
};

}  // namespace zv::tabs
