// The frame's account picture record: the user id of the account logged in
// (0 while logged out) and the avatar cache, an ordered map from user id to
// picture that the account login fills. The picture under id 0 stands in
// for accounts without an avatar of their own; it is loaded from
// "UserHead.png" the first time it is needed.
//
// Plain C++ on toolkit images (cairo surfaces); interface thread only. The
// frame owns the record; code in the browser process reaches it through
// CMainFrame::accountPictures().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "ui/toolkit/toolkit_image.h"

namespace zv {

class AccountPictures {
 public:
  static constexpr const char* kDefaultHeadImage = "UserHead.png";
  // Loads a skin picture by name; defaults to the toolkit's image loader.
  using Loader = std::function<ToolkitImage(const std::string& skinPath)>;

  explicit AccountPictures(Loader loader = {});

  std::uint32_t CurrentUserId() const { return currentUserId_; }
  void SetCurrentUserId(std::uint32_t userId) { currentUserId_ = userId; }

  // The avatar cache, for the account login to fill.
  std::map<std::uint32_t, ToolkitImage>& Avatars() { return avatars_; }
  const std::map<std::uint32_t, ToolkitImage>& Avatars() const { return avatars_; }

  // The cached avatar of `userId`, if the cache holds one.
  std::optional<ToolkitImage> Cached(std::uint32_t userId) const;
  // What the login button shows for a logged-in account: its cached avatar,
  // else the picture under id 0 (loaded from the default head on first use).
  ToolkitImage PictureForAccount(std::uint32_t userId);
  // The default head image, shown while nobody is logged in.
  ToolkitImage DefaultHead();

 private:
  Loader loader_;
  std::uint32_t currentUserId_ = 0;
  std::map<std::uint32_t, ToolkitImage> avatars_;
  ToolkitImage defaultHead_;
};

}  // namespace zv
