/*
 * Inspects and drives an X display from tests with Xlib, XTest, XKB and cairo. WalkTree visits
 * windows recursively from the root, and the window queries build on it or on Property, which
 * copies a raw window property into a byte vector. CaptureScreen copies root-window pixels into a
 * ScreenImage, which can be compared against a colour or saved as PNG. The input helpers send
 * synthetic pointer and key events through XTest and then call Settle, which syncs with the server
 * and pauses briefly so the effect lands before the test checks again.
 */
#include "tests/support/x11_inspector.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace zv::test {
namespace {

// Depth-first with each parent before its children; the starting window is reported with parent 0.
// If XQueryTree fails on a window, for instance one that has vanished, that window is still
// visited but its subtree is skipped.
void WalkTree(Display* display, Window window, const std::function<void(Window, Window)>& visit,
              Window parent_of_window = 0) {
  visit(window, parent_of_window);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) WalkTree(display, children[i], visit, window);
  if (children) XFree(children);
}

std::optional<std::vector<unsigned char>> Property(Display* display, Window window,
                                                   const char* name, Atom type) {
  Atom actual;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // Reads up to 1 << 16 units from offset 0 without deleting the property; `type` selects the
  // expected property type.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False,
                         type, &actual, &format, &count, &after, &data) != Success ||
      !data)
    return std::nullopt;
  // Xlib hands 32-bit format data back as an array of long, so each item takes sizeof(long) bytes;
  // e.g. two CARDINALs on a 64-bit system give 2 * 8 = 16 bytes. The 8- and 16-bit formats take 1
  // and 2 bytes per item.
  const size_t unit = format == 32 ? sizeof(long) : format / 8;
  std::vector<unsigned char> bytes(data, data + count * unit);
  XFree(data);
  // A missing property reports type None; this is checked only after the buffer has been freed.
  if (actual == None) return std::nullopt;
  return bytes;
}

void Settle(Display* display) {
  XSync(display, False);
  // XSync only ensures the server has processed the requests; the short sleep gives clients time
  // to react to the events that result.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

}  // namespace

std::vector<Window> WindowsOfClass(Display* display, const std::string& wm_class) {
  std::vector<Window> found;
  WalkTree(display, DefaultRootWindow(display), [&](Window w, Window) {
    XClassHint hint{};
    if (!XGetClassHint(display, w, &hint)) return;
    // Matches either WM_CLASS field, so a program can be found by its instance name or by its
    // class name.
    if ((hint.res_class && wm_class == hint.res_class) ||
        (hint.res_name && wm_class == hint.res_name))
      found.push_back(w);
    if (hint.res_class) XFree(hint.res_class);
    if (hint.res_name) XFree(hint.res_name);
  });
  return found;
}

std::vector<Window> VisibleWindowsOfClass(Display* display, const std::string& wm_class) {
  std::vector<Window> visible;
  for (Window w : WindowsOfClass(display, wm_class)) {
    XWindowAttributes attrs;
    // IsViewable requires the window and all of its ancestors to be mapped, so a mapped child of
    // an unmapped parent is left out.
    if (XGetWindowAttributes(display, w, &attrs) && attrs.map_state == IsViewable)
      visible.push_back(w);
  }
  return visible;
}

std::vector<std::pair<Window, Window>> WindowsWithParents(Display* display) {
  std::vector<std::pair<Window, Window>> found;
  WalkTree(display, DefaultRootWindow(display), [&](Window w, Window parent) {
    // The root is reported with parent 0 and is therefore left out.
    if (parent) found.emplace_back(w, parent);
  });
  return found;
}

std::optional<pid_t> WindowPid(Display* display, Window window) {
  auto bytes = Property(display, window, "_NET_WM_PID", XA_CARDINAL);
  // _NET_WM_PID holds one CARDINAL, which Xlib stores as a long; fewer bytes than one long means
  // there is no usable value.
  if (!bytes || bytes->size() < sizeof(long)) return std::nullopt;
  return static_cast<pid_t>(*reinterpret_cast<const long*>(bytes->data()));
}

std::string WindowTitle(Display* display, Window window) {
  // Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME of any type; with neither present the
  // title is empty.
  auto utf8 = Property(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
  if (utf8) return std::string(utf8->begin(), utf8->end());
  auto plain = Property(display, window, "WM_NAME", AnyPropertyType);
  return plain ? std::string(plain->begin(), plain->end()) : std::string();
}

Rect WindowRect(Display* display, Window window) {
  XWindowAttributes attrs{};
  XGetWindowAttributes(display, window, &attrs);
  int x = 0, y = 0;
  Window child;
  // Translating the window's origin into root coordinates gives its absolute screen position;
  // XGetWindowAttributes reports x and y only relative to the parent.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attrs.width, attrs.height};
}

Window ActiveWindow(Display* display) {
  auto bytes = Property(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  if (!bytes || bytes->size() < sizeof(long)) return 0;
  return static_cast<Window>(*reinterpret_cast<const unsigned long*>(bytes->data()));
}

void RequestClose(Display* display, Window window) {
  // Sends a WM_PROTOCOLS message carrying WM_DELETE_WINDOW straight to the window, and the client
  // decides whether to close. XFlush pushes it out because nothing here waits on the server.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

ScreenImage::ScreenImage(int width, int height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

double ScreenImage::ShareDifferentFrom(const Rect& area, uint32_t colour, int tolerance) const {
  size_t differing = 0, total = 0;
  // The area is clipped at the right and bottom edges of the image, and a pixel counts once if any
  // channel is off. An area with no pixels gives 0.
  for (int y = area.y; y < area.y + area.height && y < height_; ++y)
    for (int x = area.x; x < area.x + area.width && x < width_; ++x) {
      const uint32_t p = Pixel(x, y);
      ++total;
      // Checks blue, green and red in turn; e.g. with colour 0xFFFFFF, pixel 0xFFF0FF and
      // tolerance 8, green differs by 15, so the pixel counts as different.
      for (int shift : {0, 8, 16})
        if (std::abs(int((p >> shift) & 0xff) - int((colour >> shift) & 0xff)) > tolerance) {
          ++differing;
          break;
        }
    }
  return total ? double(differing) / double(total) : 0.0;
}

bool ScreenImage::SavePng(const std::filesystem::path& path) const {
  // RGB24 stores each pixel as a 32-bit word with the top byte unused, which matches the 0xRRGGBB
  // layout, so pixels are copied unchanged.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  // Cairo needs a flush before its data is written directly and mark_dirty afterwards.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Rows are reached through the stride, which can be larger than width * 4.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = Pixel(x, y);
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

ScreenImage CaptureScreen(Display* display, Rect area) {
  // Syncs first so that drawing requests already sent are processed before the image is read.
  XSync(display, False);
  Window root = DefaultRootWindow(display);
  // A zero or negative width or height selects the whole root window.
  if (area.width <= 0 || area.height <= 0) {
    XWindowAttributes attrs{};
    XGetWindowAttributes(display, root, &attrs);
    area = {0, 0, attrs.width, attrs.height};
  }
  XImage* image = XGetImage(display, root, area.x, area.y, area.width, area.height, AllPlanes,
                            ZPixmap);
  std::vector<uint32_t> pixels(static_cast<size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      pixels[static_cast<size_t>(y) * area.width + x] = XGetPixel(image, x, y) & 0xffffff;
  XDestroyImage(image);
  return ScreenImage(area.width, area.height, std::move(pixels));
}

void MovePointer(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  Settle(display);
}

void PressButton(Display* display, unsigned button, bool down) {
  XTestFakeButtonEvent(display, button, down, CurrentTime);
  Settle(display);
}

void ClickButton(Display* display, unsigned button) {
  // Press and release each settle separately, so the two events are spaced apart.
  PressButton(display, button, true);
  PressButton(display, button, false);
}

void PressKey(Display* display, const std::string& keysym_name,
              const std::vector<std::string>& modifiers) {
  auto code = [&](const std::string& name) {
    return XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
  };
  // Modifiers go down in the given order and come up in reverse order around one press and release
  // of the key, with one Settle after the whole sequence.
  for (const auto& m : modifiers) XTestFakeKeyEvent(display, code(m), True, CurrentTime);
  XTestFakeKeyEvent(display, code(keysym_name), True, CurrentTime);
  XTestFakeKeyEvent(display, code(keysym_name), False, CurrentTime);
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
    XTestFakeKeyEvent(display, code(*m), False, CurrentTime);
  Settle(display);
}

void TypeText(Display* display, const std::string& text) {
  // XStringToKeysym takes keysym names such as "space", not the characters themselves, so
  // punctuation is mapped here; letters and digits are already their own names.
  static const std::pair<char, const char*> kNamed[] = {
      {' ', "space"}, {'.', "period"}, {'/', "slash"}, {':', "colon"}, {'-', "minus"},
      {'_', "underscore"}, {'?', "question"}, {'=', "equal"}, {'&', "ampersand"}};
  for (char c : text) {
    std::string name(1, c);
    for (auto& [ch, keysym] : kNamed)
      if (ch == c) name = keysym;
    KeySym sym = XStringToKeysym(name.c_str());
    KeyCode keycode = XKeysymToKeycode(display, sym);
    // Characters on the shifted level of their key need Shift held.
    bool shifted = XkbKeycodeToKeysym(display, keycode, 0, 0) != sym;
    // For example, on a layout where ':' is the shifted level of the semicolon key, level 0 gives
    // a different keysym, so Shift_L is held around the key.
    PressKey(display, name, shifted ? std::vector<std::string>{"Shift_L"}
                                    : std::vector<std::string>{});
  }
}

}  // namespace zv::test
