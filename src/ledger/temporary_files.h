#pragma once
// Files a job draws into before they reach their final name. A front end that has to end the
// program while a job still runs removes them, so an abandoned run leaves nothing behind.
#include <filesystem>

// Call before creating the file; throws std::runtime_error once the program is ending, so a
// job cannot start a new file after the clean-up ran.
void register_temporary_file(const std::filesystem::path& path);
// Call once the file has been renamed onto its final name or removed by its owner.
void forget_temporary_file(const std::filesystem::path& path);
// Removes every registered file that still exists and refuses further registrations.
void remove_temporary_files_at_exit();

// Registers a path for the lifetime of the object.
class TemporaryFileGuard {
 public:
  explicit TemporaryFileGuard(std::filesystem::path path);
  ~TemporaryFileGuard();
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
