/*
 * Manages the tab records and their tab windows. Each CChildFrame in `tabs_` points to a CChildTab
 * owned by `windows_` and stacked in one GtkStack, and each tab window is served by a page host
 * launched with its window id. Messages from page windows come in through OnTabMessage, which
 * checks sender, direction and payload before HandlePageCode updates the record and calls the
 * frame hooks. An optional SparePage keeps a host started ahead for CreateTab to adopt. A hung
 * page is covered by a placeholder window until it answers again. Cookie changes from one host are
 * stored and posted to the other hosts.
 */
#include "core/tabs/mdi_client.h"

#include <gtk/gtk.h>

#include <chrono>
#include <ctime>
#include <set>
#include <string>

#include "core/cookies/cookie_messages.h"
#include "core/cookies/cookie_store.h"
#include "core/records/browsing_records.h"
#include "core/tabs/address_rules.h"
#include "core/tabs/child_tab.h"
#include "core/tabs/favicon_cache.h"
#include "core/tabs/spare_page.h"
#include "platform/launch.h"
#include "platform/window_messages.h"

namespace zv::tabs {
namespace {

bool LaunchThisProgram(std::uint64_t tab_window) {
  // No address is passed; the started host finds its start text through the tab window id given as
  // its argument.
  return LaunchProgram(std::nullopt, std::to_string(tab_window));
}

// How long closing waits for page hosts that are still starting.
constexpr std::chrono::seconds kStartingPageHostWait{5};

// Runs `work` once the current message handler has returned.
void Later(std::function<void()> work) {
  // The heap copy of `work` runs once and is deleted in the idle callback, which removes itself.
  g_idle_add(
      [](gpointer data) {
        auto* job = static_cast<std::function<void()>*>(data);
        (*job)();
        delete job;
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)));
}

}  // namespace

CMDIClient::CMDIClient(Hooks hooks, PageHostLauncher launcher)
    : hooks_(hooks), launcher_(launcher ? std::move(launcher) : PageHostLauncher(LaunchThisProgram)) {
  // The frame, favorites and recognition hooks fall back to built-in defaults so they can be
  // called unchecked; records, favicons and cookie_store may stay null and are checked at each
  // use.
  if (!hooks_.frame) hooks_.frame = &default_frame_;
  if (!hooks_.favorites) hooks_.favorites = &default_favorites_;
  if (!hooks_.recognition) hooks_.recognition = &default_recognition_;
  stack_ = gtk_stack_new();
  // The stack's floating reference is sunk so the client owns it; the destructor destroys the
  // widget and then drops that reference.
  g_object_ref_sink(stack_);
  gtk_widget_show(stack_);
}

CMDIClient::~CMDIClient() {
  // The spare and the tab windows go before the stack, because their widgets sit inside it.
  spare_.reset();
  windows_.clear();
  gtk_widget_destroy(stack_);
  g_object_unref(stack_);
}

CChildTab* CMDIClient::PageWindowOf(const CChildFrame* tab) const {
  CChildTab* window = tab ? tab->tab_window() : nullptr;
  // A placeholder covering a hung page is not the page window; messages and ids go to the window
  // it replaced.
  if (window && window->is_placeholder()) window = window->replaced_tab();
  return window;
}

std::uint64_t CMDIClient::TabWindowId(const CChildFrame* tab) const {
  CChildTab* window = PageWindowOf(tab);
  return window ? window->window_id() : 0;
}

bool CMDIClient::IsShowingPlaceholder(const CChildFrame* tab) const {
  return tab && tab->tab_window() && tab->tab_window()->is_placeholder();
}

std::unique_ptr<CChildTab> CMDIClient::MakeTabWindow(CChildFrame* record) {
  auto window = std::make_unique<CChildTab>(
      record, [this](CChildTab* tab, const msg::WindowMessage& message) { return OnTabMessage(tab, message); },
      [this](CChildTab* tab) { ReloadGonePage(tab); });
  gtk_container_add(GTK_CONTAINER(stack_), window->widget());
  // Realized here so the window has a window id before StartPageHost needs it.
  window->Realize();
  return window;
}

CChildTab* CMDIClient::NewPageWindow(CChildFrame* record) {
  std::unique_ptr<CChildTab> window = MakeTabWindow(record);
  CChildTab* raw = window.get();
  windows_.emplace(raw, std::move(window));
  return raw;
}

bool CMDIClient::StartPageHost(CChildTab* window, const std::string& start_text) {
  // Without a window id there is nothing to launch against, and the start block is not made.
  if (!window->window_id()) return false;
  // The start block is created before the launch so the new host can read it at once.
  window->set_start_block(TabBlock::CreateWithText(window->window_id(), start_text));
  return launcher_(window->window_id());
}

void CMDIClient::KeepSparePage(bool on) {
  if (!on) {
    spare_.reset();
    return;
  }
  if (!spare_)
    spare_ = std::make_unique<SparePage>([this] { return MakeTabWindow(nullptr); }, [this](std::uint64_t id) {
      return launcher_(id);
    });
}

void CMDIClient::LetStartingPageHostsArrive() {
  // Stopping the spare first keeps it from starting another host while closing waits.
  if (spare_) spare_->Stop();
  auto starting = [](const CChildTab* window) {
    return window && window->has_start_block() && !window->page_window() && !window->page_gone();
  };
  auto any_starting = [&] {
    if (spare_ && spare_->window() && !spare_->window()->page_window() && !spare_->window()->page_gone()) return true;
    for (const auto& [raw, window] : windows_)
      if (starting(raw)) return true;
    return false;
  };
  auto deadline = std::chrono::steady_clock::now() + kStartingPageHostWait;
  // Pumps the main context without blocking so ready messages are handled, sleeping 10 ms when
  // nothing was pending, until no host is starting or 5 seconds pass.
  while (any_starting() && std::chrono::steady_clock::now() < deadline) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(10000);
  }
}

std::uint64_t CMDIClient::SpareWindowId() const {
  return spare_ && spare_->window() ? spare_->window()->window_id() : 0;
}

CChildTab* CMDIClient::AdoptSpare(CChildFrame* record) {
  // A null return leaves CreateTab to make a new window.
  std::unique_ptr<CChildTab> window = spare_ ? spare_->Take() : nullptr;
  if (!window) return nullptr;
  // A replacement spare is scheduled as soon as one is taken.
  spare_->Schedule(SparePage::kAfterTaken);
  window->set_owner(record);
  CChildTab* raw = window.get();
  windows_.emplace(raw, std::move(window));
  return raw;
}

void CMDIClient::StartAdoptedPage(CChildTab* window) {
  CChildFrame* tab = window->owner();
  // A spare was started without start text, so the block is made now from the tab's start text.
  if (!window->has_start_block()) window->set_start_block(TabBlock::CreateWithText(window->window_id(), tab->start_text()));
  // A spare that has not reported ready yet is told when it does.
  if (!window->page_window()) return;
  window->set_awaits_start(false);
  // If the spare's host does not take the start text, the tab is moved to a host of its own.
  if (SendToPage(tab, TabCode::kStartPage)) {
    OnPageReady(window, tab);
  } else {
    StartInNewPageHost(tab);
  }
}

// The spare's host did not take its start text: the tab gets a page host
// of its own as if there had been no spare.
void CMDIClient::StartInNewPageHost(CChildFrame* tab) {
  // The old window is destroyed only after the new one is in place and shown, so an active tab
  // always has a visible window.
  CChildTab* old_window = tab->tab_window();
  CChildTab* window = NewPageWindow(tab);
  tab->set_tab_window(window);
  if (tab == tabs_.active()) ShowWindow(window, true);
  DestroyWindow(old_window);
  StartPageHost(window, tab->start_text());
}

CChildFrame* CMDIClient::OpenTab(const std::string& address, const std::string& form_text) {
  return CreateTab(std::make_unique<CChildFrame>(address, form_text, cookie_text_), nullptr);
}

CChildFrame* CMDIClient::OpenBlankTabNextTo(const CChildFrame* tab) {
  return CreateTab(std::make_unique<CChildFrame>(kBlankAddress, "", cookie_text_), tab);
}

CChildFrame* CMDIClient::CreateTab(std::unique_ptr<CChildFrame> owned, const CChildFrame* replaced) {
  CChildFrame* tab = tabs_.Append(std::move(owned));
  // An empty address marks a tab opened for a pop-up (see OnNewWindow); it gets neither a spare
  // nor a launch.
  bool has_page = !tab->address().empty();
  // A tab waiting for a pop-up gets its page from the opener's host.
  CChildTab* window = has_page ? AdoptSpare(tab) : nullptr;
  bool adopted = window != nullptr;
  if (!window) window = NewPageWindow(tab);
  tab->set_tab_window(window);
  if (has_page) hooks_.frame->NavigationReported(tab->address());
  hooks_.frame->SetWindowText(tab->title());
  hooks_.frame->TabButtonAdded(tab, replaced);
  // Activated before starting, so OnPageReady, which may run inside StartAdoptedPage, already sees
  // the tab as active.
  Activate(tab);
  if (adopted)
    StartAdoptedPage(window);
  else if (has_page)
    StartPageHost(window, tab->start_text());
  return tab;
}

void CMDIClient::ShowWindow(CChildTab* window, bool shown) {
  if (shown) gtk_stack_set_visible_child(GTK_STACK(stack_), window->widget());
  ApplyVisibility(window, shown);
}

void CMDIClient::ApplyVisibility(CChildTab* window, bool shown) {
  if (window->is_placeholder()) window = window->replaced_tab();
  // A window without a page yet is skipped; OnPageReady sends the hidden state when the page
  // arrives.
  if (!window || !window->page_window()) return;
  bool running = shown || background_running_;
  // Hidden tabs are sent 1 when background running is on, otherwise 0; the shown tab always gets
  // 1.
  SendToPage(window->owner(), TabCode::kVisibility, EncodeUint32(running ? 1 : 0));
}

void CMDIClient::Activate(CChildFrame* tab) {
  if (!tabs_.Contains(tab)) return;
  CChildFrame* previous = tabs_.active();
  // The tab losing focus is told it is hidden before the new one is shown.
  if (previous && previous != tab && previous->tab_window()) ApplyVisibility(previous->tab_window(), false);
  tabs_.set_active(tab);
  ShowWindow(tab->tab_window(), true);
  hooks_.frame->SetWindowText(tab->title());
  hooks_.frame->SetAddressText(tab->address());
  hooks_.frame->TabActivated(tab);
  // Focus goes to the page for every address except the blank one.
  if (!IsBlankAddress(tab->address())) gtk_widget_grab_focus(tab->tab_window()->widget());
}

void CMDIClient::Close(CChildFrame* tab) {
  // PlanClose chooses the case; only kRemove has a tab to activate, while after kRemoveLast
  // DestroyRecord finds no active tab and opens a blank one.
  TabList::ClosePlan plan = tabs_.PlanClose(tab);
  switch (plan.kind) {
    case TabList::CloseKind::kNothing: return;
    case TabList::CloseKind::kRemove:
      if (plan.activate) Activate(plan.activate);
      DestroyRecord(tabs_.Remove(tab));
      return;
    case TabList::CloseKind::kRemoveLast: DestroyRecord(tabs_.Remove(tab)); return;
  }
}

void CMDIClient::MoveTab(const CChildFrame* tab, std::size_t index) {
  if (std::optional<std::size_t> from = tabs_.IndexOf(tab)) tabs_.Move(*from, index);
}

void CMDIClient::DestroyRecord(std::unique_ptr<CChildFrame> record) {
  // With no active tab left, the blank tab takes the closed tab's button through `replaced`
  // instead of removing it.
  if (tabs_.active())
    hooks_.frame->TabButtonRemoved(record.get());
  else
    OpenBlankTabNextTo(record.get());
  std::optional<std::uint32_t> recycle_row;
  // The row the records give for the closed tab is passed on to TabClosing; without records it
  // stays empty.
  if (hooks_.records) recycle_row = hooks_.records->RecordClosedTab(record->address(), record->title());
  hooks_.frame->TabClosing(*record, recycle_row);
  // The record itself is freed when `record` goes out of scope, after its window.
  DestroyWindow(record->tab_window());
}

void CMDIClient::DestroyWindow(CChildTab* window) {
  if (!window) return;
  // A placeholder takes the page it stands in for with it: the page host
  // sees its window go and ends that page, even a hung one.
  if (CChildTab* replaced = window->replaced_tab()) {
    // Forgotten first, so the placeholder no longer refers to the page window being destroyed
    // through the recursive call.
    window->forget_replaced_tab();
    DestroyWindow(replaced);
  }
  // Erasing the owning entry destroys the CChildTab; an unknown pointer erases nothing.
  windows_.erase(window);
}

void CMDIClient::Navigate(CChildFrame* tab, const std::string& text) {
  if (!tabs_.Contains(tab)) return;
  bool changed = false;
  std::string address = tab->Navigate(text, &changed);
  // The frame hears of a navigation only when the record says it changed.
  if (changed) hooks_.frame->NavigationReported(text);
  if (tab == tabs_.active()) {
    hooks_.frame->SetWindowText(tab->title());
    hooks_.frame->SetAddressText(tab->address());
  }
  hooks_.frame->TabTextChanged(tab);
  CChildTab* window = PageWindowOf(tab);
  // A gone page cannot take the navigate message, so a new host is started with the tab's address.
  if (window && window->page_gone()) {
    ReloadGonePage(window);
    return;
  }
  SendToPage(tab, TabCode::kNavigate, EncodeText(address));
}

void CMDIClient::GoBack(CChildFrame* tab) { SendToPage(tab, TabCode::kGoBack); }
void CMDIClient::GoForward(CChildFrame* tab) { SendToPage(tab, TabCode::kGoForward); }
void CMDIClient::Refresh(CChildFrame* tab) { SendToPage(tab, TabCode::kRefresh); }

void CMDIClient::SetZoom(CChildFrame* tab, std::int32_t percent) {
  // Zero or negative percents are ignored and neither stored nor sent.
  if (!tabs_.Contains(tab) || percent <= 0) return;
  tab->set_zoom_percent(percent);
  SendToPage(tab, TabCode::kZoom, EncodeUint32(static_cast<std::uint32_t>(percent)));
}

void CMDIClient::BroadcastCookies(const std::string& cookie_text) {
  // Kept so later tabs and reloaded pages start with the same cookie text.
  cookie_text_ = cookie_text;
  for (std::size_t i = 0; i < tabs_.size(); ++i) SendToPage(tabs_.at(i), TabCode::kSetCookies, EncodeText(cookie_text));
}

void CMDIClient::SetBackgroundRunning(bool on) {
  background_running_ = on;
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    CChildFrame* tab = tabs_.at(i);
    // The active tab is left as it is; only hidden tabs are told the new setting.
    if (tab != tabs_.active() && tab->tab_window()) ApplyVisibility(tab->tab_window(), false);
  }
}

bool CMDIClient::SendToPage(CChildFrame* tab, TabCode code, const Bytes& payload) {
  if (!tabs_.Contains(tab)) return false;
  CChildTab* window = PageWindowOf(tab);
  if (!window || !window->page_window()) return false;
  // The timeout comes from the message's definition, or kTabToPageTimeoutMs for a code without
  // one; the result is false also when the tab is not listed or has no page window.
  const MessageDefinition* definition = FindTabMessage(static_cast<std::uint32_t>(code));
  msg::SendResult result = msg::SendWindowMessage(
      window->page_window(), msg::WindowMessage::CopyData(static_cast<std::uint32_t>(code), window->window_id(), payload),
      std::chrono::milliseconds(definition ? definition->timeout_ms : kTabToPageTimeoutMs));
  return result.ok();
}

void CMDIClient::ApplyRecognition(CChildFrame* tab, RecognitionKind kind, const std::string& asked,
                                  const std::string& answer) {
  if (!tabs_.Contains(tab)) return;
  CChildFrame::RecognitionResult result = tab->ApplyRecognition(kind, asked, answer);
  if (!result.applied) return;
  if (result.game_known && hooks_.records)
    hooks_.records->RecordGame(tab->platform_name(), tab->game_name(), tab->address());
  if (tab == tabs_.active() && result.label_changed) hooks_.frame->GameLabelChanged(tab);
}

// --- messages from pages ---------------------------------------------------

std::int64_t CMDIClient::OnSpareMessage(CChildTab* window, const msg::WindowMessage& message) {
  // A spare's page says only that it is ready; the rest waits for its tab.
  if (message.message != msg::kWmCopyData || message.copydata_code != static_cast<std::uint32_t>(TabCode::kPageReady) ||
      !message.payload.empty() || window->page_window())
    return 0;
  // The spare takes the page window id from wparam and the sender's pid; a second ready message is
  // refused.
  window->set_page(message.wparam, message.sender_pid);
  return 1;
}

std::int64_t CMDIClient::OnTabMessage(CChildTab* window, const msg::WindowMessage& message) {
  CChildFrame* tab = window->owner();
  // A window without an owner is the spare's.
  if (!tab) return OnSpareMessage(window, message);
  // A tab that left the list gets nothing more done for it.
  if (!tabs_.Contains(tab)) return 0;
  // Before kPageReady the pid is 0, so no message counts as coming from the page.
  bool from_page = window->page_pid() != 0 && message.sender_pid == window->page_pid();

  if (message.message == kWmPageHung) {
    if (from_page) OnPageHung(window, message.wparam == kPageHungStopped);
    return 0;
  }
  if (message.message == kWmKeyDown || message.message == kWmKeyUp) {
    if (from_page)
      hooks_.frame->PageKey(static_cast<unsigned>(message.wparam), static_cast<unsigned>(message.lparam),
                            message.message == kWmKeyDown);
    return 0;
  }
  if (message.message != msg::kWmCopyData) return 0;
  const MessageDefinition* definition = FindTabMessage(message.copydata_code);
  // Unknown codes, codes meant for the page and payloads that do not fit the definition get 0 and
  // are not handled.
  if (!definition || definition->direction != Direction::kPageToTab || !PayloadFits(*definition, message.payload))
    return 0;
  auto code = static_cast<TabCode>(message.copydata_code);
  if (code == TabCode::kPageReady) {
    // The page window introduces itself; later messages must come from it.
    window->set_page(message.wparam, message.sender_pid);
    if (window->awaits_start()) {
      // A spare taken before it was ready: give it its start text once
      // this message has been answered.
      Later([this, window, tab] {
        auto found = windows_.find(window);
        if (found != windows_.end() && tabs_.Contains(tab) && window->owner() == tab && window->awaits_start())
          StartAdoptedPage(window);
      });
      return 1;
    }
  } else if (!from_page || message.wparam != window->page_window()) {
    return 0;
  }
  HandlePageCode(window, tab, code, message.payload);
  return 1;
}

void CMDIClient::HandlePageCode(CChildTab* window, CChildFrame* tab, TabCode code, ByteView payload) {
  switch (code) {
    case TabCode::kPageReady: OnPageReady(window, tab); break;
    // Deferred, because Close destroys the window whose message is being handled.
    case TabCode::kPageClose: Later([this, tab] { Close(tab); }); break;
    case TabCode::kUrlChanged:
      if (auto url = DecodeText(payload)) OnUrlChanged(tab, *url);
      break;
    case TabCode::kTitleChanged:
      if (auto title = DecodeText(payload)) OnTitleChanged(tab, *title);
      break;
    case TabCode::kStatusText:
      if (auto text = DecodeText(payload); text && tab == tabs_.active()) hooks_.frame->StatusText(*text);
      break;
    case TabCode::kCommandState:
      if (auto value = DecodeUint32(payload)) {
        CommandState state = DecodeCommandState(*value);
        tab->CommandStateChanged(state.forward, state.enabled);
        if (tab == tabs_.active()) hooks_.frame->CommandStateChanged(tab);
      }
      break;
    case TabCode::kDocumentComplete:
      // A page has been shown: time for a spare page host, once idle.
      if (spare_) spare_->Schedule(SparePage::kAfterPageComplete);
      hooks_.frame->DocumentComplete(tab);
      UpdateIcon(tab, true);
      // Recognition by title is asked only on a product site whose tab knows neither platform nor
      // game.
      if (tab->platform_name().empty() && tab->game_name().empty() && IsProductSiteAddress(tab->address()))
        hooks_.recognition->Ask(tab, RecognitionKind::kByTitle, tab->title());
      break;
    case TabCode::kNewWindow: OnNewWindow(window); break;
    case TabCode::kCookiesChanged: OnCookiesChanged(window, payload); break;
    case TabCode::kRecentGames:
      if (auto count = DecodeUint32(payload)) OnRecentGames(window, *count);
      break;
    case TabCode::kAddFavorite:
      if (auto pair = DecodeTextPair(payload)) {
        // The page goes on at once; the favorites dialog may take a while.
        Later([this, tab, a = pair->a, b = pair->b] {
          hooks_.favorites->AddFavorite(a, b);
          if (tabs_.Contains(tab) && tab->tab_window()) gtk_widget_grab_focus(tab->tab_window()->widget());
        });
      }
      break;
    default: break;
  }
}

void CMDIClient::OnPageReady(CChildTab* window, CChildFrame* tab) {
  // Once the page is ready, its start block and start text are no longer needed.
  window->ReleaseStartBlock();
  tab->ReleaseStartText();
  window->ShowPageGone(false);
  bool shown = tab == tabs_.active();
  // A tab that is not active is told it is hidden; 100 percent zoom is the page's own and is not
  // sent.
  if (!shown) ApplyVisibility(window, false);
  if (tab->zoom_percent() != 100) SendToPage(tab, TabCode::kZoom, EncodeUint32(static_cast<std::uint32_t>(tab->zoom_percent())));
  // Mute is sent only when the frame reports muted; an unknown state sends nothing.
  if (std::optional<bool> muted = hooks_.frame->MuteState(); muted && *muted)
    SendToPage(tab, TabCode::kMute, EncodeUint32(1));
}

void CMDIClient::OnUrlChanged(CChildFrame* tab, const std::string& url) {
  if (tab->UrlChanged(url)) hooks_.frame->NavigationReported(url);
  bool active = tab == tabs_.active();
  if (active) {
    hooks_.frame->SetWindowText(tab->title());
    gtk_widget_grab_focus(tab->tab_window()->widget());
    hooks_.frame->SetAddressText(url);
  }
  hooks_.frame->TabTextChanged(tab);
  // A product site address is asked about; any other address clears the game, and the label is
  // redrawn only when something was cleared on the active tab.
  if (IsProductSiteAddress(url)) {
    hooks_.recognition->Ask(tab, RecognitionKind::kByAddress, url);
  } else if (tab->ClearGame() && active) {
    hooks_.frame->GameLabelChanged(tab);
  }
  // TakeTypedNavigation reports a typed navigation at most once.
  if (tab->TakeTypedNavigation()) hooks_.frame->TypedAddress(url);
  if (hooks_.records) hooks_.records->RecordVisit(tab->address(), tab->title(), records::VisitKind::kAddress);
  UpdateIcon(tab, false);
}

void CMDIClient::UpdateIcon(CChildFrame* tab, bool download) {
  if (!hooks_.favicons) return;
  GdkPixbuf* icon = hooks_.favicons->IconFor(tab->address(), download);
  // The same image means no change, so the frame is not told.
  if (icon == tab->site_icon()) return;
  tab->set_site_icon(icon);
  hooks_.frame->TabIconChanged(tab);
}

void CMDIClient::IconLoaded(const std::string& icon_url, GdkPixbuf* icon) {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    CChildFrame* tab = tabs_.at(i);
    // Tabs already showing this image or mapping to another icon address are skipped.
    if (tab->site_icon() == icon || FaviconCache::IconUrlFor(tab->address()) != icon_url) continue;
    tab->set_site_icon(icon);
    hooks_.frame->TabIconChanged(tab);
  }
}

void CMDIClient::OnTitleChanged(CChildFrame* tab, const std::string& title) {
  tab->TitleChanged(title);
  if (tab == tabs_.active()) hooks_.frame->SetWindowText(tab->title());
  if (hooks_.records) hooks_.records->RecordVisit(tab->address(), tab->title(), records::VisitKind::kTitle);
  hooks_.frame->TabTextChanged(tab);
}

void CMDIClient::OnNewWindow(CChildTab* window) {
  // The opener's block is shared with its host; the new tab's window id is written back as 32 bits
  // so the host can reach the pop-up's window.
  std::unique_ptr<TabBlock> block = TabBlock::Open(window->window_id());
  // A block too small for the id is ignored and no tab is opened.
  if (!block || block->bytes().size() < TabBlock::kNewWindowBytes) return;
  CChildFrame* popup = OpenTab("", "");
  block->WriteUint32(static_cast<std::uint32_t>(TabWindowId(popup)));
}

void CMDIClient::OnRecentGames(CChildTab* window, std::uint32_t count) {
  std::unique_ptr<TabBlock> block = TabBlock::Open(window->window_id());
  if (!block || !hooks_.records) return;
  std::span<std::uint8_t> bytes = block->bytes();
  // The block's bytes are taken as UTF-16 units, an odd last byte dropped; the count is capped at
  // 1000.
  std::span<char16_t> units(reinterpret_cast<char16_t*>(bytes.data()), bytes.size() / 2);
  hooks_.records->WriteRecentGamesText(static_cast<int>(std::min<std::uint32_t>(count, 1000)), units);
}

void CMDIClient::OnPageHung(CChildTab* window, bool hung) {
  CChildFrame* tab = window->owner();
  CChildTab* current = tab->tab_window();
  if (hung) {
    if (current != window) return;  // already stands in
    bool visible = tab == tabs_.active();
    // A snapshot is taken only for the visible tab; a hidden one gets a placeholder without it.
    auto placeholder = std::make_unique<CChildTab>(tab, window, visible ? window->TakeSnapshot() : nullptr);
    CChildTab* raw = placeholder.get();
    windows_.emplace(raw, std::move(placeholder));
    gtk_container_add(GTK_CONTAINER(stack_), raw->widget());
    // The tab now points at the placeholder, while the page window stays in `windows_` as its
    // replaced tab.
    tab->set_tab_window(raw);
    if (visible) gtk_stack_set_visible_child(GTK_STACK(stack_), raw->widget());
    return;
  }
  // Recovery applies only when the tab's current window is the placeholder standing in for this
  // page window.
  if (current == window || !current || current->replaced_tab() != window) return;
  if (tab == tabs_.active()) gtk_stack_set_visible_child(GTK_STACK(stack_), window->widget());
  tab->set_tab_window(window);
  // Forgotten before the placeholder is erased, so the placeholder no longer refers to the page
  // window, which the tab uses again.
  current->forget_replaced_tab();
  windows_.erase(current);
}

void CMDIClient::OnCookiesChanged(CChildTab* window, ByteView payload) {
  if (!hooks_.cookie_store) return;
  std::optional<std::vector<cookies::CookieChange>> changes = cookies::DecodeCookieChanges(payload);
  if (!changes) return;
  // Apply returns the changes actually stored; none means there is nothing to forward.
  std::vector<cookies::CookieChange> stored = hooks_.cookie_store->Apply(*changes, std::time(nullptr));
  if (stored.empty()) return;
  // Every other page host hears it once, through any one of its tabs.
  Bytes forward = cookies::EncodeCookieChanges(stored);
  // The sending host counts as told, so it never gets its own changes back.
  std::set<pid_t> told{window->page_pid()};
  std::vector<CChildTab*> others;
  for (std::size_t i = 0; i < tabs_.size(); ++i) others.push_back(PageWindowOf(tabs_.at(i)));
  // The spare's host serves the next tab: its jar must be current too.
  if (spare_) others.push_back(spare_->window());
  for (CChildTab* other : others) {
    // A host serving several tabs is posted to once; posting does not wait for the page.
    if (!other || !other->page_window() || !told.insert(other->page_pid()).second) continue;
    msg::PostWindowMessage(other->page_window(),
                           msg::WindowMessage::CopyData(static_cast<std::uint32_t>(TabCode::kCookiesChangedElsewhere),
                                                        other->window_id(), forward));
  }
}

void CMDIClient::ReloadGonePage(CChildTab* window) {
  CChildFrame* tab = window->owner();
  if (!tabs_.Contains(tab)) return;
  // The start text is the address, or the blank address when it is empty, then the cookie lines
  // after a line feed, as the start text's cookie part expects.
  std::string start = tab->address().empty() ? std::string(kBlankAddress) : tab->address();
  if (!cookie_text_.empty()) start += "\n" + cookie_text_;
  window->ShowPageGone(false);
  // The same tab window is reused and a new page host is launched for it.
  StartPageHost(window, start);
}

}  // namespace zv::tabs
