// Second process for the multi-process platform tests. The first argument
// names the role; the environment (XDG folders) comes from the test.
#include "platform/registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// registry-writer <prefix> <count>: writes <prefix><i> = i into
// Software\Zorvage\Race, one locked update per value.
int RegistryWriter(const std::string& prefix, int count) {
  auto key = zv::reg::RegistryKey::Open(zv::reg::Root::CurrentUser, "Software\\Zorvage\\Race");
  if (!key) return 2;
  for (int i = 0; i < count; ++i)
    if (!key->WriteDword(prefix + std::to_string(i), static_cast<uint32_t>(i))) return 3;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  std::string role = argv[1];
  if (role == "registry-writer" && argc == 4) return RegistryWriter(argv[2], atoi(argv[3]));
  fprintf(stderr, "unknown role %s\n", role.c_str());
  return 64;
}
