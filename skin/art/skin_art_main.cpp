// skin_art: draws the skins we ship from their sources.
//   skin_art <source folder> <output folder>
// Reads palette.txt and glyphs.svg from the source folder and writes every
// entry of the browser skin under <output>/Default and every entry of the
// screen-capture editor's skin under <output>/SnapFr.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "skin/art/art_palette.h"
#include "skin/art/artwork_encoder.h"
#include "skin/art/skin_catalog.h"

namespace fs = std::filesystem;
using namespace zv::skin;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The <defs> element of the glyph library, to be placed in every picture.
std::string GlyphDefs(const std::string& library) {
  std::size_t start = library.find("<defs>");
  std::size_t end = library.find("</defs>");
  if (start == std::string::npos || end == std::string::npos) throw std::runtime_error("glyphs.svg has no <defs>");
  return library.substr(start, end + 7 - start);
}

void Write(const fs::path& root, const std::vector<SkinArtwork>& catalog) {
  fs::remove_all(root);
  for (const SkinArtwork& art : catalog) {
    std::vector<std::uint8_t> bytes;
    switch (art.format) {
      case SkinArtwork::Format::Png: bytes = ArtworkEncoder::Png(art.svgs.at(0)); break;
      case SkinArtwork::Format::Ico: bytes = ArtworkEncoder::Ico(art.svgs); break;
      case SkinArtwork::Format::Gif: bytes = ArtworkEncoder::Gif(art.svgs, art.gifDelay, art.gifMatte); break;
    }
    fs::path file = root / art.path;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: skin_art <source folder> <output folder>\n");
    return 2;
  }
  try {
    fs::path source = argv[1];
    fs::path output = argv[2];
    ArtPalette palette = ArtPalette::Load(source / "palette.txt");
    SvgArtist artist(palette, GlyphDefs(ReadText(source / "glyphs.svg")));
    Write(output / "Default", DefaultSkinCatalog(artist, palette));
    Write(output / "SnapFr", CaptureSkinCatalog(artist));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "skin_art: %s\n", error.what());
    return 1;
  }
  return 0;
}
