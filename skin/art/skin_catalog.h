// The catalogue of the skins we ship: every entry name with the recipe that
// draws it. DefaultSkinCatalog is the browser's package, CaptureSkinCatalog
// the screen-capture editor's. Sizes and frame layouts follow the windows
// that use them; skin/README.md lists them for the people who lay those
// windows out.
#pragma once

#include <string>
#include <vector>

#include "skin/art/svg_artist.h"

namespace zv::skin {

struct SkinArtwork {
  enum class Format { Png, Ico, Gif };
  std::string path;               // entry name, "/" between folders
  Format format = Format::Png;
  std::vector<std::string> svgs;  // Png: one; Ico: one per picture size; Gif: one per frame
  int gifDelay = 0;               // Gif: stored delay of every frame
  std::string gifMatte;           // Gif: colour that half-transparent edges are blended on
};

std::vector<SkinArtwork> DefaultSkinCatalog(const SvgArtist& artist, const ArtPalette& palette);
std::vector<SkinArtwork> CaptureSkinCatalog(const SvgArtist& artist);

}  // namespace zv::skin
