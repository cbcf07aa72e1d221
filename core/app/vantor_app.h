// CVantorApp: the application object of the zorvage program, one per
// process. Decides the process role from the command line; as a browser it
// runs the start-up steps (updater check, configuration folder, skin
// package, database and tables), shows the main window and runs the main
// loop until that window closes, then shuts down in order: the window's
// class marker goes, the alarm clock is signalled when this was the last
// browser window, then the database and the skin package are closed. Owns the
// configuration database connection, the cookie store and the main window.
// Interface thread only.
#pragma once

#include <memory>
#include <string>

#include "core/app/page_host_forker.h"
#include "core/cookies/cookie_store.h"
#include "core/frame/main_frame.h"
#include "core/records/config_database.h"
#include "platform/window_class_marker.h"

namespace zv::app {

class CVantorApp {
public:
  // The portal's browser home page, shown when no address is given.
  static constexpr const char* kDefaultStartUrl = "http://www.zorvage.com/browser/";

  CVantorApp();

  // Runs start-up. True when a browser process shows its main window;
  // false on a start-up failure or when a page host has finished.
  bool InitInstance(int argc, char** argv);
  // Runs the main loop until the main window has closed.
  void Run();
  // Closes the database, then the skin package. Returns the exit status.
  int ExitInstance();

  const std::string& start_url() const { return start_url_; }
  const std::string& config_folder() const { return config_folder_; }
  records::ConfigDatabase& database() { return database_; }

private:
  bool InitBrowser();
  bool OpenDatabase();
  void OnMainFrameDestroyed();

  std::string start_url_ = kDefaultStartUrl;
  std::string config_folder_;
  records::ConfigDatabase database_;
  // The pages' persistent cookies; none when the file cannot be opened.
  std::unique_ptr<cookies::CookieStore> cookie_store_;
  std::unique_ptr<CMainFrame> main_frame_;
  // Forks the page hosts of this browser's tabs; none in a page host.
  std::unique_ptr<PageHostForker> forker_;
  // Tells other processes (the alarm clock, other browsers) that this
  // process has a main window; dropped as soon as the window is gone.
  std::unique_ptr<WindowClassMarker> main_frame_marker_;
  int exit_status_ = 0;
};

}  // namespace zv::app
