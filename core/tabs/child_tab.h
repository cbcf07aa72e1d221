// CChildTab: the browser's tab window inside the client area. A page tab
// is a GtkSocket into which the page host embeds its page window; a
// placeholder stands in for a page that stopped answering and shows the
// last picture of it.
//
// Listens for its page's messages on the socket's window id and passes
// them to CMDIClient. Owned by CMDIClient; never outlives its CChildFrame.
// Interface thread only.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/tabs/tab_block.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo_surface cairo_surface_t;

namespace zv::msg {
class WindowMessageEndpoint;
struct WindowMessage;
}  // namespace zv::msg

namespace zv::tabs {

class CChildFrame;

class CChildTab {
public:
  using MessageHandler = std::function<std::int64_t(CChildTab*, const msg::WindowMessage&)>;

  // A page tab: `on_message` receives the page's messages, `on_reload`
  // runs when the user asks to bring back a page whose host is gone.
  CChildTab(CChildFrame* owner, MessageHandler on_message, std::function<void(CChildTab*)> on_reload);
  // A placeholder for `replaced`, showing `snapshot` (may be null).
  CChildTab(CChildFrame* owner, CChildTab* replaced, cairo_surface_t* snapshot);
  ~CChildTab();
  CChildTab(const CChildTab&) = delete;
  CChildTab& operator=(const CChildTab&) = delete;

  GtkWidget* widget() const { return root_; }
  // No owner: a spare tab window whose page waits for the next tab.
  CChildFrame* owner() const { return owner_; }
  void set_owner(CChildFrame* owner) { owner_ = owner; }
  // Set while the page host must still be told to read its start text
  // (CD_START_PAGE): a spare taken by a tab before its page was ready.
  bool awaits_start() const { return awaits_start_; }
  void set_awaits_start(bool awaits) { awaits_start_ = awaits; }
  bool is_placeholder() const { return socket_ == nullptr; }

  // Realizes the socket (the client area must be in a realized window)
  // and starts listening. Returns the tab window id, 0 on failure.
  std::uint64_t Realize();
  std::uint64_t window_id() const { return window_id_; }

  // The page window, known once the page reported ready.
  std::uint64_t page_window() const { return page_window_; }
  pid_t page_pid() const { return page_pid_; }
  void set_page(std::uint64_t window, pid_t pid) {
    page_window_ = window;
    page_pid_ = pid;
  }
  bool page_gone() const { return page_gone_; }

  // The start block stays until the page reports ready.
  void set_start_block(std::unique_ptr<TabBlock> block) { start_block_ = std::move(block); }
  void ReleaseStartBlock() { start_block_.reset(); }
  bool has_start_block() const { return start_block_ != nullptr; }

  CChildTab* replaced_tab() const { return replaced_; }
  void forget_replaced_tab() { replaced_ = nullptr; }

  // A picture of what the tab shows now (null when it shows nothing).
  cairo_surface_t* TakeSnapshot() const;
  // The page host is gone: show the notice with its reload button, or the
  // page again after a reload.
  void ShowPageGone(bool gone);
  // Runs (inside GTK's signal handler) when the page host's window goes.
  void set_on_page_gone(std::function<void()> handler) { on_page_gone_ = std::move(handler); }

private:
  static int OnPlugRemoved(GtkWidget* socket, CChildTab* self);
  static int OnDraw(GtkWidget* area, void* cr, CChildTab* self);

  CChildFrame* owner_;
  GtkWidget* root_ = nullptr;
  GtkWidget* socket_ = nullptr;
  MessageHandler on_message_;
  std::function<void(CChildTab*)> on_reload_;
  std::function<void()> on_page_gone_;
  std::unique_ptr<msg::WindowMessageEndpoint> endpoint_;
  std::unique_ptr<TabBlock> start_block_;
  std::uint64_t window_id_ = 0;
  std::uint64_t page_window_ = 0;
  pid_t page_pid_ = 0;
  bool page_gone_ = false;
  bool awaits_start_ = false;
  CChildTab* replaced_ = nullptr;
  cairo_surface_t* snapshot_ = nullptr;
};

}  // namespace zv::tabs
