/*
 * Keeps one process-wide set of unfinished files, filled and emptied by jobs directly or through
 * the guard object. The clean-up closes the set and deletes its files under one lock, so a
 * registration either comes first and is cleaned up, or throws.
 */
#include "ledger/temporary_files.h"

#include <mutex>
#include <set>
#include <stdexcept>

namespace {

struct Registry {
  std::mutex mutex;
  std::set<std::filesystem::path> paths;
  bool closed = false;
};

Registry& registry() {
  // Never destroyed: the clean-up may run from a quick exit while a worker still holds it.
  static Registry* instance = new Registry;
  return *instance;
}

}  // namespace

void register_temporary_file(const std::filesystem::path& path) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.closed) throw std::runtime_error("the program is ending");
  r.paths.insert(path);
}

void forget_temporary_file(const std::filesystem::path& path) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.paths.erase(path);
}

void remove_temporary_files_at_exit() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.closed = true;
  for (const auto& path : r.paths) {
    // A file never created or not deletable must not stop the loop.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  r.paths.clear();
}

TemporaryFileGuard::TemporaryFileGuard(std::filesystem::path path) : path_(std::move(path)) {
  register_temporary_file(path_);
}

// Drops only the entry; the file itself stays.
TemporaryFileGuard::~TemporaryFileGuard() { forget_temporary_file(path_); }
