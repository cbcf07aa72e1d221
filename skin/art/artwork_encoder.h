// ArtworkEncoder: turns SVG documents into the bytes of skin files: PNG (one
// picture), ICO (one picture per size, smallest first) and animated GIF
// (frames with a fixed stored delay, looping forever). Rendering goes through
// librsvg; output is byte-for-byte the same for the same input.
// Stateless, single-threaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::skin {

class ArtworkEncoder {
 public:
  // All throw std::runtime_error when an SVG cannot be rendered or encoded.
  static std::vector<std::uint8_t> Png(const std::string& svg);
  static std::vector<std::uint8_t> Ico(const std::vector<std::string>& svgs);
  // `matte` ("#rrggbb") is what half-transparent edge pixels are blended on;
  // fully transparent pixels stay transparent.
  static std::vector<std::uint8_t> Gif(const std::vector<std::string>& frames, int delay, const std::string& matte);
};

}  // namespace zv::skin
