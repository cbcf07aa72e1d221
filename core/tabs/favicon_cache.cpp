/*
 * Keeps one image per icon address and serves the image a page should show now. IconFor answers
 * from `icons_`, then from the icon file. Failing both, it returns the default icon and, if asked,
 * starts a detached thread that writes the downloaded file. The thread queues OnDownloaded on the
 * default main context, which loads the saved file, stores it and calls `on_loaded_`. `self_`
 * holds the cache's address and is cleared by the destructor, so a download finishing late finds
 * no cache. `downloading_` allows one download per icon address at a time.
 */
#include "core/tabs/favicon_cache.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/tabs/address_rules.h"
#include "core/tabs/favicon_download.h"

namespace zv::tabs {

struct FaviconCache::Download {
  // Weak, because a job may outlive the cache; a null lock or a cleared pointer means the cache is
  // gone.
  std::weak_ptr<FaviconCache*> cache;
  std::string icon_url;
  std::string path;
  bool saved = false;
};

FaviconCache::FaviconCache(std::string config_folder, GdkPixbuf* default_icon, OnLoaded on_loaded)
    : folder_(std::move(config_folder) + "/Favicon"),
      default_icon_(default_icon ? GDK_PIXBUF(g_object_ref(default_icon)) : nullptr),
      on_loaded_(std::move(on_loaded)),
      self_(std::make_shared<FaviconCache*>(this)) {}

FaviconCache::~FaviconCache() {
  *self_ = nullptr;
  for (auto& [url, icon] : icons_) g_object_unref(icon);
  if (default_icon_) g_object_unref(default_icon_);
}

std::string FaviconCache::IconUrlFor(const std::string& page_address) {
  std::optional<FaviconAddress> address = FaviconAddressFor(page_address);
  return address ? address->icon_url : std::string();
}

GdkPixbuf* FaviconCache::LoadFile(const std::string& path) {
  // Scaled to 16 by 16; a missing or unreadable file gives null and its error is discarded.
  return gdk_pixbuf_new_from_file_at_size(path.c_str(), 16, 16, nullptr);
}

GdkPixbuf* FaviconCache::IconFor(const std::string& page_address, bool download) {
  std::optional<FaviconAddress> address = FaviconAddressFor(page_address);
  if (!address) return default_icon_;
  if (auto known = icons_.find(address->icon_url); known != icons_.end()) return known->second;

  std::error_code ignored;
  // Errors are ignored; if the folder cannot be made, LoadFile and the download's write fail and
  // the default icon stays.
  std::filesystem::create_directories(folder_, ignored);
  std::string path = folder_ + "/" + address->file_name;
  if (GdkPixbuf* icon = LoadFile(path)) {
    icons_.emplace(address->icon_url, icon);
    return icon;
  }
  // insert().second is false while this icon address is already downloading, so a second page
  // asking starts no second thread.
  if (download && downloading_.insert(address->icon_url).second) {
    // The job is held by a raw pointer until OnDownloaded wraps it in a unique_ptr.
    auto* job = new Download{self_, address->icon_url, path, false};
    std::thread([job] {
      if (std::optional<std::string> bytes = DownloadFavicon(job->icon_url)) {
        std::ofstream out(job->path, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        // True only when the stream is still good after the write.
        job->saved = static_cast<bool>(out);
      }
      // Queued on every outcome, so `downloading_` always loses the address and a later load can
      // try again.
      g_idle_add(&FaviconCache::OnDownloaded, job);
    }).detach();
  }
  return default_icon_;
}

int FaviconCache::OnDownloaded(void* data) {
  std::unique_ptr<Download> job(static_cast<Download*>(data));
  std::shared_ptr<FaviconCache*> alive = job->cache.lock();
  FaviconCache* self = alive ? *alive : nullptr;
  if (!self) return G_SOURCE_REMOVE;
  self->downloading_.erase(job->icon_url);
  // A failed download leaves the default icon until the next page load asks again.
  GdkPixbuf* icon = job->saved ? self->LoadFile(job->path) : nullptr;
  if (!icon) return G_SOURCE_REMOVE;
  self->icons_.emplace(job->icon_url, icon);
  if (self->on_loaded_) self->on_loaded_(job->icon_url, icon);
  return G_SOURCE_REMOVE;
}

}  // namespace zv::tabs
