// A private X server for one test: Xvfb on a free display with the openbox
// window manager (focus and activation are wrong on a bare server). While it
// lives DISPLAY points at it, so programs started from the test use it.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace zv::test {

class XvfbSession {
 public:
  explicit XvfbSession(int width = 1280, int height = 800);
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  const std::string& display_name() const { return display_name_; }
  // A connection of the test's own, for inspection and synthetic input.
  Display* display() const { return display_; }

 private:
  std::string display_name_;
  std::string saved_display_;
  bool had_display_ = false;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> window_manager_;
  Display* display_ = nullptr;
};

}  // namespace zv::test
