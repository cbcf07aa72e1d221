#include "tests/support/isolated_home.h"

#include <glib.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace zv::test {
namespace {
constexpr char kUnset[] = "\x01";
}

IsolatedHome::IsolatedHome() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zvhome-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  for (const auto& dir : {home(), config_home(), data_home(), cache_home(), documents()})
    std::filesystem::create_directories(dir);
  std::filesystem::create_directories(runtime_dir());
  std::filesystem::permissions(runtime_dir(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  std::ofstream(config_home() / "user-dirs.dirs")
      << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
      << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";

  vars_ = {
      {"HOME", home().string()},
      {"XDG_CONFIG_HOME", config_home().string()},
      {"XDG_DATA_HOME", data_home().string()},
      {"XDG_CACHE_HOME", cache_home().string()},
      {"XDG_RUNTIME_DIR", runtime_dir().string()},
      {"TMPDIR", (root_ / "tmp").string()},
  };
  std::filesystem::create_directories(root_ / "tmp");
  for (const auto& [name, value] : vars_) {
    const char* old = getenv(name.c_str());
    saved_[name] = old ? old : kUnset;
    setenv(name.c_str(), value.c_str(), 1);
  }
  // GLib caches the user folders on first use; make it read them anew.
  g_reload_user_special_dirs_cache();
}

IsolatedHome::~IsolatedHome() {
  for (const auto& [name, value] : saved_) {
    if (value == kUnset)
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace zv::test
