/*
 * Runs one page inside the page host. It owns a CChildView, plugs it into the browser's tab window
 * with a GtkPlug, and talks to that tab through copy-data window messages sent to tab_window_ and
 * marked with page_window_. The order of calls is: construct it (view events are wired to
 * SendToTab), call Create to embed it, start listening and start the hang watchdog, then call
 * Start to apply the start block and report the page ready. Incoming messages must pass
 * OnMessage's checks before HandleTabCode acts on the view. Close sets closing_, which silences
 * all later sends.
 */
#include "core/tabs/child_wnd.h"

#include <gtk/gtk.h>
#include <gtk/gtkx.h>
#include <webkit2/webkit2.h>

#include <chrono>

#include "core/cookies/cookie_messages.h"
#include "core/cookies/page_cookie_sync.h"
#include "core/tabs/address_rules.h"
#include "core/tabs/cookie_lines.h"
#include "core/tabs/hang_watchdog.h"
#include "core/tabs/page_host.h"
#include "core/tabs/page_notice.h"
#include "core/tabs/tab_block.h"
#include "core/webext/extension_host.h"
#include "platform/window_message_endpoint.h"
#include "platform/window_messages.h"

namespace zv::tabs {
namespace {

// Any value outside the three known results is treated as no process.
HangWatchdog::Answer ToAnswer(webext::PingResult result) {
  switch (result) {
    case webext::PingResult::kAnswered: return HangWatchdog::Answer::kAnswered;
    case webext::PingResult::kUnanswered: return HangWatchdog::Answer::kUnanswered;
    case webext::PingResult::kNoProcess: return HangWatchdog::Answer::kNoProcess;
  }
  return HangWatchdog::Answer::kNoProcess;
}

}  // namespace

CChildWnd::CChildWnd(PageHost& host, WebKitWebView* opener) : host_(host) {
  CChildView::Events events;
  events.url_changed = [this](const std::string& url) { SendToTab(TabCode::kUrlChanged, EncodeText(url)); };
  // A finished document also asks the host to trim memory; a lost web process only shows the
  // notice, and the tab is not told.
  events.document_complete = [this](const std::string& url) {
    host_.TrimMemorySoon();
    SendToTab(TabCode::kDocumentComplete, EncodeText(url));
  };
  events.status_text = [this](const std::string& text) { SendToTab(TabCode::kStatusText, EncodeText(text)); };
  events.title_changed = [this](const std::string& title) {
    SendToTab(TabCode::kTitleChanged, EncodeText(title));
  };
  events.command_state = [this](bool forward, bool enabled) {
    SendToTab(TabCode::kCommandState, EncodeUint32(EncodeCommandState({forward, enabled})));
  };
  events.new_window = [this] { return OpenPopup(); };
  events.page_closed = [this] { SendToTab(TabCode::kPageClose); };
  events.web_process_gone = [this] { ShowNotice(true); };
  view_ = std::make_unique<CChildView>(host.context(), opener, std::move(events));
}

CChildWnd::~CChildWnd() {
  watchdog_.reset();
  endpoint_.reset();
  // Handlers are disconnected first, so destroying the plug cannot run OnPlugDelete or OnPlugKey
  // on an object being destroyed.
  if (plug_) {
    g_signal_handlers_disconnect_by_data(plug_, this);
    gtk_widget_destroy(plug_);
    g_object_unref(plug_);
  }
}

bool CChildWnd::Create(std::uint64_t tab_window) {
  tab_window_ = tab_window;
  plug_ = gtk_plug_new(static_cast<Window>(tab_window_));
  // Held, so that the plug stays valid even when its X window is destroyed
  // from outside (the tab window went away) and GTK destroys the widget.
  g_object_ref(plug_);
  // Fails when the plug could not embed into the tab window. box_ and notice_ then stay null, and
  // UpdateShownWidgets does nothing.
  if (!gtk_plug_get_embedded(GTK_PLUG(plug_))) return false;
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  notice_ = CreatePageNotice([this] {
    ShowNotice(false);
    view_->Refresh();
  });
  gtk_box_pack_start(GTK_BOX(box_), view_->widget(), TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box_), notice_, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(plug_), box_);
  g_signal_connect(plug_, "delete-event", G_CALLBACK(OnPlugDelete), this);
  g_signal_connect(plug_, "destroy-event", G_CALLBACK(OnPlugDelete), this);
  g_signal_connect(plug_, "key-press-event", G_CALLBACK(OnPlugKey), this);
  g_signal_connect(plug_, "key-release-event", G_CALLBACK(OnPlugKey), this);
  gtk_widget_show_all(plug_);
  UpdateShownWidgets();

  // The plug's window id goes as wparam on every message to the tab, and it is where the tab sends
  // its own messages.
  page_window_ = gtk_plug_get_id(GTK_PLUG(plug_));
  endpoint_ = msg::WindowMessageEndpoint::Listen(
      page_window_, [this](const msg::WindowMessage& message) { return OnMessage(message); });
  if (!endpoint_) return false;

  std::uint64_t page_id = view_->page_id();
  webext::ExtensionHost* extensions = host_.extensions();
  // The watchdog asks the extension host to ping this page's id. With no extension host, every
  // probe answers kNoProcess. Changes in hang state go to OnHungChanged.
  watchdog_ = std::make_unique<HangWatchdog>(
      [extensions, page_id](std::function<void(HangWatchdog::Answer)> reply) {
        if (!extensions) return reply(HangWatchdog::Answer::kNoProcess);
        extensions->Ping(page_id, HangWatchdog::kAnswerDeadline,
                         [reply](webext::PingResult result) { reply(ToAnswer(result)); });
      },
      [this](bool hung) { OnHungChanged(hung); });
  return true;
}

void CChildWnd::Start(bool read_start_block) {
  // With false, nothing is read and the page reports ready at once.
  if (read_start_block) ApplyStartBlock();
  SendToTab(TabCode::kPageReady);
}

void CChildWnd::ApplyStartBlock() {
  std::unique_ptr<TabBlock> block = TabBlock::Open(tab_window_);
  std::string text = block ? block->ReadText() : std::string();
  // An empty start text keeps awaiting_start_ set, so a later kStartPage can try the block again.
  awaiting_start_ = text.empty();
  if (!awaiting_start_) {
    ApplyStartText(text);
    return;
  }
  // A block that is missing or holds no text leaves an empty page, whose
  // tab may still hand it a start text: the spare the browser keeps ready
  // for its next tab. Its web process starts now rather than then.
  view_->StartWebProcess();
  host_.TrimMemorySoon();
}

void CChildWnd::ApplyStartText(const std::string& text) {
  // Example: "a\nb\nc" gives the address "a" and the cookie lines "b\nc". Without a line feed, the
  // whole text is the address and there are no cookies. An empty address only sets cookies.
  std::size_t line_feed = text.find('\n');
  std::string address = text.substr(0, line_feed);
  std::string lines = line_feed == std::string::npos ? std::string() : text.substr(line_feed + 1);
  // The first request of the page carries the cookies handed over with it.
  SetCookies(lines, [this, address] {
    if (!address.empty()) view_->Navigate(address);
  });
}

void CChildWnd::SetCookies(const std::string& lines, std::function<void()> then) {
  std::vector<CookieLine> parsed = ParseCookieLines(lines);
  // pending counts the cookies the jar accepted. Each completion counts down, and the one that
  // reaches zero runs finish. A refused cookie is taken back off the count at once. Example: three
  // lines with one refused leave 2 pending, and the second completion runs finish.
  auto pending = std::make_shared<std::size_t>(0);
  // The page window may be gone by the time the jar has the cookies.
  std::weak_ptr<bool> alive = alive_;
  // The weak pointer fails once alive_ is released, so `then` never touches a destroyed window.
  auto finish = std::make_shared<std::function<void()>>([alive, then = std::move(then)] {
    if (alive.lock() && then) then();
  });
  for (const CookieLine& line : parsed) {
    ++*pending;
    bool taken = host_.cookies().SetFromText(line.url, line.cookie, [pending, finish] {
      if (--*pending == 0 && *finish) (*finish)();
    });
    if (!taken) --*pending;
  }
  // Covers no lines at all, or every line refused: then runs here without waiting on the jar.
  if (*pending == 0 && *finish) (*finish)();
}

std::int64_t CChildWnd::OnMessage(const msg::WindowMessage& message) {
  // Only this page's tab talks to it.
  if (message.message != msg::kWmCopyData || message.wparam != tab_window_) return 0;
  const MessageDefinition* definition = FindTabMessage(message.copydata_code);
  if (!definition || definition->direction != Direction::kTabToPage || !PayloadFits(*definition, message.payload))
    return 0;
  HandleTabCode(static_cast<TabCode>(message.copydata_code), message.payload);
  return 1;
}

void CChildWnd::HandleTabCode(TabCode code, ByteView payload) {
  switch (code) {
    case TabCode::kNavigate:
      if (auto url = DecodeText(payload)) view_->Navigate(*url);
      break;
    case TabCode::kGoBack: view_->GoBack(); break;
    case TabCode::kGoForward: view_->GoForward(); break;
    case TabCode::kRefresh: view_->Refresh(); break;
    case TabCode::kZoom:
      if (auto percent = DecodeUint32(payload)) view_->SetZoom(static_cast<std::int32_t>(*percent));
      break;
    case TabCode::kMute:
      if (auto flag = DecodeUint32(payload)) view_->SetMuted(*flag != 0);
      break;
    case TabCode::kVisibility:
      if (auto flag = DecodeUint32(payload)) {
        page_visible_ = *flag != 0;
        UpdateShownWidgets();
      }
      break;
    case TabCode::kSetCookies:
      if (auto lines = DecodeText(payload)) {
        // After new cookies arrive, only a page on an address for which IsProductSiteAddress holds
        // reloads to pick them up.
        SetCookies(*lines, [this] {
          const char* uri = webkit_web_view_get_uri(view_->web_view());
          if (uri && IsProductSiteAddress(uri)) view_->Refresh();
        });
      }
      break;
    case TabCode::kStartPage:
      // Only once, and only for a page that started without start text.
      if (awaiting_start_) {
        // A web process lost while the page waited starts again with it.
        ShowNotice(false);
        ApplyStartBlock();
      }
      break;
    case TabCode::kCookiesChangedElsewhere:
      if (auto changes = cookies::DecodeCookieChanges(payload)) host_.cookies().ApplyFromBrowser(*changes);
      break;
    default:
      // Game speed and form capture/fill are handled by their own features.
      break;
  }
}

void CChildWnd::SendToTab(TabCode code, const Bytes& payload) {
  if (closing_) return;
  // A synchronous send that waits up to kPageToTabTimeoutMs; PostToTab below queues the message
  // without waiting.
  msg::SendWindowMessage(tab_window_,
                         msg::WindowMessage::CopyData(static_cast<std::uint32_t>(code), page_window_, payload),
                         std::chrono::milliseconds(kPageToTabTimeoutMs));
}

void CChildWnd::PostToTab(TabCode code, const Bytes& payload) {
  if (closing_) return;
  msg::PostWindowMessage(tab_window_,
                         msg::WindowMessage::CopyData(static_cast<std::uint32_t>(code), page_window_, payload));
}

std::optional<std::string> CChildWnd::RecentGames(std::uint32_t count) {
  // The block exists before the request, so the tab can write its answer during the synchronous
  // send. It is read after SendToTab returns. Null when the block cannot be created.
  std::unique_ptr<TabBlock> block = TabBlock::Create(tab_window_, TabBlock::kRecentGamesBytes);
  if (!block) return std::nullopt;
  SendToTab(TabCode::kRecentGames, EncodeUint32(count));
  return block->ReadText();
}

void CChildWnd::AddFavorite(const std::string& first, const std::string& second) {
  // The pair is sent in the order second, first.
  SendToTab(TabCode::kAddFavorite, EncodeTextPair(second, first));
}

WebKitWebView* CChildWnd::OpenPopup() {
  std::uint64_t new_tab = 0;
  {
    // The tab writes the new tab window id into the block. An id of 0, or one that cannot be read,
    // refuses the pop-up. The block is released before the page opens.
    std::unique_ptr<TabBlock> block = TabBlock::Create(tab_window_, TabBlock::kNewWindowBytes);
    if (!block) return nullptr;
    SendToTab(TabCode::kNewWindow);
    new_tab = block->ReadUint32().value_or(0);
  }
  if (new_tab == 0) return nullptr;
  // The pop-up is opened related to this view, so it shares the opener's web process and
  // window.opener.
  CChildWnd* popup = host_.OpenPage(new_tab, view_->web_view());
  return popup ? popup->view().web_view() : nullptr;
}

void CChildWnd::OnHungChanged(bool hung) {
  // lparam carries the page window, so the tab can tell which page the hang state is about.
  msg::WindowMessage message{kWmPageHung, hung ? kPageHungStopped : kPageHungAnswers, 0, 0, {}, 0};
  message.lparam = static_cast<std::int64_t>(page_window_);
  msg::SendWindowMessage(tab_window_, message, std::chrono::milliseconds(kPageToTabTimeoutMs));
}

void CChildWnd::ShowNotice(bool show) {
  notice_shown_ = show;
  UpdateShownWidgets();
}

void CChildWnd::UpdateShownWidgets() {
  // Returns early before Create has built the notice. The view shows only when the tab says it is
  // visible and no notice covers it.
  if (!notice_) return;
  // A hidden view makes the page hidden to its scripts and throttled.
  view_->SetVisible(page_visible_ && !notice_shown_);
  gtk_widget_set_visible(notice_, notice_shown_);
}

void CChildWnd::Close() {
  if (closing_) return;
  // Close runs once. Setting closing_ first also stops every later message to the tab, including
  // ones sent while the host ends the page.
  closing_ = true;
  // A page that no longer answers would keep its web process busy forever.
  if (watchdog_ && watchdog_->hung()) view_->TerminateWebProcess();
  host_.PageEnded(this);
}

int CChildWnd::OnPlugDelete(GtkWidget*, void*, CChildWnd* self) {
  // The tab window went away (the tab was closed, or the browser ended).
  self->Close();
  // TRUE stops GTK's default handling of the event.
  return TRUE;
}

int CChildWnd::OnPlugKey(GtkWidget*, void* event, CChildWnd* self) {
  auto* key = static_cast<GdkEventKey*>(event);
  // Key presses and releases are passed to the tab with keyval and modifier state, without
  // waiting; FALSE still lets the page handle the key.
  msg::WindowMessage message{key->type == GDK_KEY_PRESS ? kWmKeyDown : kWmKeyUp, key->keyval,
                             static_cast<std::int64_t>(key->state), 0, {}, 0};
  msg::PostWindowMessage(self->tab_window_, message);
  return FALSE;
}

}  // namespace zv::tabs
