#include "ledger/photo_collection.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ledger/photo_tree.h"

namespace fs = std::filesystem;

namespace {

std::string utf8_of(const fs::path& p) {
  auto s = p.u8string();
  return std::string(s.begin(), s.end());
}

std::string sort_key(const fs::path& p) {
  std::string key = utf8_of(p);
  std::replace(key.begin(), key.end(), '/', '\\');
  return key;
}

}  // namespace

std::vector<fs::path> collect_photos(const fs::path& target_dir) {
  std::vector<std::pair<std::string, fs::path>> found;
  std::error_code ec;
  auto options = fs::directory_options::skip_permission_denied;
  fs::recursive_directory_iterator it(target_dir, options, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::string name = utf8_of(entry.path().filename());
    std::error_code type_ec;
    if (entry.is_directory(type_ec)) {
      if (is_excluded_folder(name)) it.disable_recursion_pending();
      continue;
    }
    if (is_photo_file(name)) found.emplace_back(sort_key(entry.path()), entry.path());
  }
  // UTF-8 byte order is code-point order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<fs::path> photos;
  photos.reserve(found.size());
  for (auto& f : found) photos.push_back(std::move(f.second));
  return photos;
}
