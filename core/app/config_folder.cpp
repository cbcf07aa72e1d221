#include "core/app/config_folder.h"

#include <glib.h>

#include <optional>
#include <system_error>

#include "platform/registry.h"

namespace zv::app {

namespace {

// The registry value is read into a buffer of this many UTF-16 units.
constexpr std::size_t kPathBufferUnits = 260;

std::string DocumentsFolder() {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  // Without a documents folder in the user's XDG settings, the home folder
  // stands in for it, as XDG prescribes for unset user folders.
  return documents ? documents : g_get_home_dir();
}

}  // namespace

std::string ResolveConfigFolder() {
  std::optional<reg::RegistryKey> settings = reg::RegistryKey::Create(reg::Root::CurrentUser, kSettingsKey);
  if (!settings) return {};

  std::optional<std::string> stored = settings->ReadString(kConfigPathValue, kPathBufferUnits);
  std::string folder;
  if (stored) {
    folder = *stored;
  } else {
    folder = DocumentsFolder() + "/" + kConfigFolderName;
    settings->WriteString(kConfigPathValue, folder);
  }

  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  MigrateOldDatabase(folder);
  return folder;
}

void MigrateOldDatabase(const std::filesystem::path& folder) {
  std::error_code ignored;
  const std::filesystem::path old_file = folder / kOldDatabaseFileName;
  const std::filesystem::path new_file = folder / kDatabaseFileName;
  if (std::filesystem::exists(old_file, ignored) && !std::filesystem::exists(new_file, ignored)) {
    std::filesystem::rename(old_file, new_file, ignored);
  }
}

}  // namespace zv::app
