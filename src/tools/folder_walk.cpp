/*
 * Gathers file paths under a root by recursion. walk lists one folder, appends the files that take
 * accepts to one shared list, and enters the subfolders only after the whole listing is handled.
 */
#include "tools/folder_walk.h"

#include "platform/folder_entries.h"

namespace fs = std::filesystem;

namespace {

using Take = std::function<bool(const fs::directory_entry&)>;
using Unreadable = std::function<void(const fs::path&, const std::error_code&)>;

void walk(const fs::path& folder, const Take& take, const Unreadable& unreadable, std::vector<fs::path>& files) {
  auto report = [&](const fs::path& path, const std::error_code& ec) {
    if (unreadable) unreadable(path, ec);
  };
  std::error_code ec;
  const std::vector<fs::directory_entry> entries = folder_entries(folder, ec);
  // A listing that failed partway still has its entries handled; its error is reported after them.
  if (ec && entries.empty()) return report(folder, ec);
  std::vector<fs::path> subfolders;
  for (const fs::directory_entry& entry : entries) {
    std::error_code type_ec;
    const bool folder_entry = entry.is_directory(type_ec);
    // A dangling link may give no_such_file_or_directory; it is offered to take like a file.
    if (type_ec && type_ec != std::errc::no_such_file_or_directory) {
      report(entry.path(), type_ec);
    } else if (folder_entry) {
      // A link to a folder is neither entered nor offered to take.
      if (!entry.is_symlink(type_ec)) subfolders.push_back(entry.path());
    } else if (take(entry)) {
      files.push_back(entry.path());
    }
  }
  if (ec) report(folder, ec);
  for (const fs::path& subfolder : subfolders) walk(subfolder, take, unreadable, files);
}

}  // namespace

std::vector<fs::path> collect_files(const fs::path& root, const Take& take, const Unreadable& unreadable) {
  std::vector<fs::path> files;
  walk(root, take, unreadable, files);
  return files;
}
