// A throw-away home folder for one test: HOME and every XDG folder point
// into a fresh temporary directory, so nothing touches the user's own data.
//
// The constructor sets the variables in this process (child processes
// inherit them); the destructor ends every process still running with this
// home (so nothing a test started outlives it), restores the old values and
// removes the folder. Tests that need several homes at once use Environment() to build
// a child's environment instead.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace zv::test {

class IsolatedHome {
 public:
  IsolatedHome();
  ~IsolatedHome();
  IsolatedHome(const IsolatedHome&) = delete;
  IsolatedHome& operator=(const IsolatedHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path home() const { return root_ / "home"; }
  std::filesystem::path config_home() const { return home() / ".config"; }
  std::filesystem::path data_home() const { return home() / ".local/share"; }
  std::filesystem::path cache_home() const { return home() / ".cache"; }
  std::filesystem::path runtime_dir() const { return root_ / "run"; }
  // The XDG documents folder, declared in user-dirs.dirs.
  std::filesystem::path documents() const { return home() / "Documents"; }

  // The variables this home sets, for building a child's environment.
  const std::map<std::string, std::string>& Environment() const { return vars_; }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::string> vars_;
  std::map<std::string, std::string> saved_;  // previous values ("\x01" = unset)
};

}  // namespace zv::test
