// The browser's configuration folder: where MyConfig.db and the libraries'
// files live. Its path is the registry value "ConfigPath" under
// Software\Zorvage; on first start it becomes the user's documents folder
// plus "/ZorvaConfig" and is written back. Interface thread only.
#pragma once

#include <filesystem>
#include <string>

namespace zv::app {

inline constexpr const char* kSettingsKey = "Software\\Zorvage";
inline constexpr const char* kConfigPathValue = "ConfigPath";
inline constexpr const char* kConfigFolderName = "ZorvaConfig";
inline constexpr const char* kDatabaseFileName = "MyConfig.db";
inline constexpr const char* kOldDatabaseFileName = "History.db";

// Reads (or on first start decides and stores) the folder path, creates the
// folder with any missing parents and moves an old History.db into place.
// Returns the path without a trailing slash; empty when the settings key can
// be neither opened nor created. The folder may still be missing when it
// could not be created: the caller checks.
std::string ResolveConfigFolder();

// Renames History.db to MyConfig.db when the folder holds only the former.
void MigrateOldDatabase(const std::filesystem::path& folder);

}  // namespace zv::app
