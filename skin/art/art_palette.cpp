/*
 * Reads a text palette of "name #rrggbb" lines into colours_ and looks colours up by name. Lines
 * with no words or whose first word starts with '#' are skipped, and a later line for the same
 * name replaces an earlier one.
 */
#include "skin/art/art_palette.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zv::skin {

ArtPalette ArtPalette::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  ArtPalette palette;
  std::string line;
  int number = 0;
  // number counts every line, skipped ones included, so errors cite the file's own line.
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string name, colour;
    if (!(words >> name) || name[0] == '#') continue;
    // Only the length of 7 and the leading '#' are checked.
    if (!(words >> colour) || colour.size() != 7 || colour[0] != '#') {
      throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": expected \"name #rrggbb\"");
    }
    palette.colours_[name] = colour;
  }
  return palette;
}

// An unknown name throws out_of_range rather than returning a default.
const std::string& ArtPalette::operator()(const std::string& name) const {
  auto found = colours_.find(name);
  if (found == colours_.end()) throw std::out_of_range("no colour named " + name);
  return found->second;
}

}  // namespace zv::skin
