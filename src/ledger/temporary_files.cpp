#include "ledger/temporary_files.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
std::mutex registry_mutex;
std::vector<std::filesystem::path>& registry() {
  static std::vector<std::filesystem::path> files;
  return files;
}
}  // namespace

void register_temporary_file(const std::filesystem::path& path) {
  std::lock_guard lock(registry_mutex);
  registry().push_back(path);
}

void unregister_temporary_file(const std::filesystem::path& path) {
  std::lock_guard lock(registry_mutex);
  auto& files = registry();
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
}

void remove_registered_temporary_files() {
  std::lock_guard lock(registry_mutex);
  for (const auto& p : registry()) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
  }
  registry().clear();
}
