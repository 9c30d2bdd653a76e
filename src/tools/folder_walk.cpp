#include "tools/folder_walk.h"

namespace fs = std::filesystem;

namespace {

void walk(const fs::path& folder, const std::function<bool(const fs::directory_entry&)>& take,
          std::vector<fs::path>& files) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  std::vector<fs::path> subfolders;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code type_ec;
    if (entry.is_directory(type_ec)) {
      if (!entry.is_symlink(type_ec)) subfolders.push_back(entry.path());
    } else if (take(entry)) {
      files.push_back(entry.path());
    }
  }
  for (const fs::path& subfolder : subfolders) walk(subfolder, take, files);
}

}  // namespace

std::vector<fs::path> collect_files(const fs::path& root,
                                    const std::function<bool(const fs::directory_entry&)>& take) {
  std::vector<fs::path> files;
  walk(root, take, files);
  return files;
}
