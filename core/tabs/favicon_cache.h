// FaviconCache: site icons of tab pages for the life of the browser
// process. An icon address maps to one loaded image; a missing image is
// looked for in the icon folder ("<config folder>/Favicon/<host>.ico") and,
// when allowed, downloaded on a short worker thread whose result is handed
// back to the interface thread.
//
// Owns the images it hands out (callers keep no reference beyond the
// cache's life). Interface thread only, except the private worker.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

typedef struct _GdkPixbuf GdkPixbuf;

namespace zv::tabs {

class FaviconCache {
public:
  // Called on the interface thread when a download brought `icon_url`'s image.
  using OnLoaded = std::function<void(const std::string& icon_url, GdkPixbuf* icon)>;

  FaviconCache(std::string config_folder, GdkPixbuf* default_icon, OnLoaded on_loaded);
  ~FaviconCache();
  FaviconCache(const FaviconCache&) = delete;
  FaviconCache& operator=(const FaviconCache&) = delete;

  // The icon to show for a page now: a known image, the local file, or the
  // default icon (then, with `download`, the real one may follow through
  // OnLoaded). Never null when a default icon was given.
  GdkPixbuf* IconFor(const std::string& page_address, bool download);
  // The icon address a page address maps to ("" for none).
  static std::string IconUrlFor(const std::string& page_address);

private:
  struct Download;
  static int OnDownloaded(void* data);
  GdkPixbuf* LoadFile(const std::string& path);

  std::string folder_;
  GdkPixbuf* default_icon_;
  OnLoaded on_loaded_;
  std::map<std::string, GdkPixbuf*> icons_;
  std::set<std::string> downloading_;
  std::shared_ptr<FaviconCache*> self_;
};

}  // namespace zv::tabs
