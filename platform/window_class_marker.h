// Tells other processes that a window of a given class is alive, as the
// suite asks "does a window of class X exist" across processes.
//
// Each marker is a file "<runtime>/class.<class>.<pid>-<serial>.mark"
// holding the window id, exclusively flocked for the marker's lifetime. A
// marker file whose lock nobody holds belongs to a dead process and is
// removed by the next look-up. The file is locked before it gets its final
// name, so a look-up never mistakes a marker being made for a dead one.
//
// Thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class WindowClassMarker {
 public:
  // nullptr when the class name is not a plain name or the file cannot be made.
  static std::unique_ptr<WindowClassMarker> Create(std::string_view class_name, uint64_t window_id);
  ~WindowClassMarker();
  WindowClassMarker(const WindowClassMarker&) = delete;
  WindowClassMarker& operator=(const WindowClassMarker&) = delete;

 private:
  WindowClassMarker(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

// Window ids of the live markers of a class, in no particular order.
std::vector<uint64_t> WindowsOfClass(std::string_view class_name);

// Whether any live marker of the class exists (in any process, this one too).
bool WindowOfClassExists(std::string_view class_name);

}  // namespace zv
