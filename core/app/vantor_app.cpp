#include "core/app/vantor_app.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <span>

#include "core/app/alarm_clock_signal.h"
#include "core/app/config_folder.h"
#include "core/app/message_box.h"
#include "core/app/page_host_forker.h"
#include "core/app/page_host_module_loader.h"
#include "core/app/process_role.h"
#include "core/app/update_check.h"
#include "platform/launch.h"
#include "platform/x11_window.h"
#include "ui/skin/skin.h"

namespace zv::app {

namespace {

constexpr const char* kCreateFolderFailedCaption = "创建目录失败";
constexpr const char* kOpenDatabaseFailedCaption = "打开数据库失败";
constexpr const char* kCreateTableFailedCaption = "创建表失败";

// A page host for the tab window given on the command line. Its code is a
// module of its own, so that the browser process does not load WebKit.
int RunPageHostRole(unsigned long tab_window) {
  std::optional<PageHostModule> module = LoadPageHostModule(false);
  return module ? module->run(tab_window) : 1;
}

bool LiveWindowExists(unsigned long xid) { return X11WindowExists(xid); }

// The browser frame draws with cairo only. Without GDK_GL=disable GDK loads
// the OpenGL driver (and with Mesa's software one, LLVM) to choose its
// visuals: tens of milliseconds while the first page host starts beside it,
// and megabytes. GDK reads the variable once, in gtk_init; it is gone again
// before any thread or child process could see it, so page hosts keep GL.
bool InitGtkWithoutGl(bool browser, int& argc, char**& argv) {
  const bool set_here = browser && !g_getenv("GDK_GL");
  if (set_here) g_setenv("GDK_GL", "disable", TRUE);
  const bool opened = gtk_init_check(&argc, &argv);
  if (set_here) g_unsetenv("GDK_GL");
  return opened;
}

}  // namespace

CVantorApp::CVantorApp() = default;

bool CVantorApp::InitInstance(int argc, char** argv) {
  // Before GTK starts threads or opens the display: the forker is a copy of
  // this process as it is now. Only an empty start address opens no page.
  // A process whose argument may name a tab window may be a page host,
  // which starts no forker.
  const bool browser = !MayNameTabWindow(std::span<const char* const>(argv, argc));
  if (browser) forker_ = PageHostForker::Start(argc < 2 || argv[1][0]);
  gdk_set_allowed_backends("x11");
  if (!InitGtkWithoutGl(browser, argc, argv)) {
    std::fprintf(stderr, "zorvage: cannot open the X display\n");
    exit_status_ = 1;
    return false;
  }

  ProcessRole role = DecideProcessRole(std::span<const char* const>(argv, argc), LiveWindowExists);
  if (role.page_host) {
    exit_status_ = RunPageHostRole(role.tab_window);
    return false;
  }
  if (role.start_url) start_url_ = *role.start_url;
  if (!InitBrowser()) {
    exit_status_ = 1;
    return false;
  }
  return true;
}

bool CVantorApp::InitBrowser() {
  UpdateCheck();

  config_folder_ = ResolveConfigFolder();
  std::error_code ignored;
  if (config_folder_.empty() || !std::filesystem::is_directory(config_folder_, ignored)) {
    ShowMessageBox(config_folder_, kCreateFolderFailedCaption, MessageIcon::kError);
    return false;
  }

  skin::OpenSkin(skin::DefaultSkinPath(ProgramFolder()));

  if (!OpenDatabase()) return false;
  std::string cookie_error;
  cookie_store_ = cookies::CookieStore::Open(
      std::filesystem::path(config_folder_) / cookies::kCookieFileName, &cookie_error);
  if (!cookie_store_) std::fprintf(stderr, "zorvage: cookies are not kept: %s\n", cookie_error.c_str());

  CMainFrame::Options options;
  options.onDestroyed = [this] { OnMainFrameDestroyed(); };
  options.database = &database_;
  options.configFolder = config_folder_;
  options.cookieStore = cookie_store_.get();
  options.pageHostLauncher = [this](std::uint64_t tab_window) {
    if (forker_ && forker_->Launch(tab_window)) return true;
    return LaunchProgram(std::nullopt, std::to_string(tab_window));
  };
  main_frame_ = std::make_unique<CMainFrame>(std::move(options));
  main_frame_->SetUpdateCheck(UpdateCheck);
  main_frame_marker_ = WindowClassMarker::Create(kMainWindowClass, main_frame_->Xid());
  main_frame_->Show();
  main_frame_->OpenTab(start_url_);
  return true;
}

bool CVantorApp::OpenDatabase() {
  const std::string path = config_folder_ + "/" + kDatabaseFileName;
  if (!database_.Open(path)) {
    ShowMessageBox(database_.last_error() + ":\n" + path, kOpenDatabaseFailedCaption,
                   MessageIcon::kError);
    return false;
  }
  for (const std::string& error : database_.CreateTables()) {
    ShowMessageBox(error, kCreateTableFailedCaption, MessageIcon::kWarning);
  }
  return true;
}

void CVantorApp::Run() { gtk_main(); }

void CVantorApp::OnMainFrameDestroyed() {
  main_frame_marker_.reset();
  SignalAlarmClockIfLastWindow();
  gtk_main_quit();
}

int CVantorApp::ExitInstance() {
  main_frame_.reset();
  forker_.reset();
  cookie_store_.reset();
  database_.Close();
  skin::CloseSkin();
  return exit_status_;
}

}  // namespace zv::app
