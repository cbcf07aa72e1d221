// Looking at and driving an X display from a test: find windows, read their
// properties, close them like a user would, take screenshots, and move and
// click the real pointer or press keys through XTest.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zv::test {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Mapped or unmapped windows anywhere in the tree whose WM_CLASS class or
// instance name equals `wm_class`.
std::vector<Window> WindowsOfClass(Display* display, const std::string& wm_class);
// Only the viewable ones.
std::vector<Window> VisibleWindowsOfClass(Display* display, const std::string& wm_class);
// Every window below the root, with its parent.
std::vector<std::pair<Window, Window>> WindowsWithParents(Display* display);
std::optional<pid_t> WindowPid(Display* display, Window window);
std::string WindowTitle(Display* display, Window window);
// Position on the root window and size.
Rect WindowRect(Display* display, Window window);
// The window the window manager reports active (_NET_ACTIVE_WINDOW), 0 for none.
Window ActiveWindow(Display* display);
// Asks the window to close as the window manager's close button does.
void RequestClose(Display* display, Window window);

// A captured area of the screen, 0xRRGGBB pixels.
class ScreenImage {
 public:
  ScreenImage(int width, int height, std::vector<uint32_t> pixels);
  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Share of pixels in `area` that differ from `colour` by more than `tolerance`
  // in any channel.
  double ShareDifferentFrom(const Rect& area, uint32_t colour, int tolerance = 8) const;
  bool SavePng(const std::filesystem::path& path) const;

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

// Captures `area` of the root window (the whole screen when empty).
ScreenImage CaptureScreen(Display* display, Rect area = {});

// Real input through XTest.
void MovePointer(Display* display, int x, int y);
void ClickButton(Display* display, unsigned button = 1);
void PressButton(Display* display, unsigned button, bool down);
// Presses and releases a key given by keysym name ("Return", "a", "Tab"),
// with modifiers held ("Control_L", "Shift_L").
void PressKey(Display* display, const std::string& keysym_name,
              const std::vector<std::string>& modifiers = {});
// Types plain ASCII text key by key.
void TypeText(Display* display, const std::string& text);

}  // namespace zv::test
