/*
 * Caches account pictures by user id; an id without one falls back to the picture under id 0,
 * loaded through the loader on first need, while the default head has its own separate cache.
 */
#include "core/frame/account_pictures.h"

#include "ui/toolkit/toolkit_context.h"

namespace zv {

AccountPictures::AccountPictures(Loader loader) : loader_(std::move(loader)) {
  if (!loader_)
    loader_ = [](const std::string& path) { return ToolkitContext::Get().LoadImage(path); };
}

std::optional<ToolkitImage> AccountPictures::Cached(std::uint32_t userId) const {
  const auto found = avatars_.find(userId);
  if (found == avatars_.end() || !found->second) return std::nullopt;
  return found->second;
}

ToolkitImage AccountPictures::PictureForAccount(std::uint32_t userId) {
  if (auto own = Cached(userId)) return *own;
  // operator[] inserts an empty entry under 0 when there is none; it is then filled from the
  // default head once.
  ToolkitImage& fallback = avatars_[0];
  if (!fallback) fallback = loader_(kDefaultHeadImage);
  return fallback;
}

ToolkitImage AccountPictures::DefaultHead() {
  if (!defaultHead_) defaultHead_ = loader_(kDefaultHeadImage);
  return defaultHead_;
}

}  // namespace zv
