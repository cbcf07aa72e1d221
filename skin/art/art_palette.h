// ArtPalette: the named colours of a skin, read from a "name #rrggbb" text
// file. Every picture of the generator asks for its colours by name, so a
// colour change is one line in palette.txt. Immutable after loading.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace zv::skin {

class ArtPalette {
 public:
  // Throws std::runtime_error on an unreadable file or a malformed line.
  static ArtPalette Load(const std::filesystem::path& file);

  // "#rrggbb" of a named colour; throws std::out_of_range for an unknown name.
  const std::string& operator()(const std::string& name) const;

 private:
  std::map<std::string, std::string> colours_;
};

}  // namespace zv::skin
