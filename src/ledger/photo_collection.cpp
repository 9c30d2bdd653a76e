#include "ledger/photo_collection.h"

#include <algorithm>
#include <string_view>

#include "ledger/photo_tree.h"
#include "text/path_text.h"

namespace fs = std::filesystem;

namespace {

bool holds_backslash(const std::string& text) { return text.find('\\') != std::string::npos; }

// UTF-8 byte order is code-point order, and the separator compares as a backslash. Where no
// name holds a backslash of its own, the separators are turned into backslashes for a plain
// byte sort and back after it: thousands of paths sort without a second copy of them.
void sort_as_listed(PhotoList& photos) {
  constexpr char separator = static_cast<char>(fs::path::preferred_separator);
  if (separator == '\\' || std::none_of(photos.begin(), photos.end(), holds_backslash)) {
    for (std::string& p : photos) std::replace(p.begin(), p.end(), '/', '\\');
    std::sort(photos.begin(), photos.end());
    if (separator != '\\')
      for (std::string& p : photos) std::replace(p.begin(), p.end(), '\\', separator);
    return;
  }
  auto key = [](char c) { return static_cast<unsigned char>(c == '/' ? '\\' : c); };
  std::sort(photos.begin(), photos.end(), [&](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return key(x) < key(y); });
  });
}

}  // namespace

PhotoList collect_photos(const fs::path& target_dir) {
  PhotoList photos;
  // A folder that cannot be read (no right, removed meanwhile) is passed over alone; the
  // walk goes on with the others.
  std::vector<fs::path> folders{target_dir};
  while (!folders.empty()) {
    const fs::path folder = std::move(folders.back());
    folders.pop_back();
    std::error_code ec;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      std::string path = utf8_of(it->path());
      std::string_view name = std::string_view(path).substr(path.find_last_of("/\\") + 1);
      std::error_code type_ec;
      // Links to folders are not followed, so a link loop cannot trap the walk.
      if (!it->is_symlink(type_ec) && it->is_directory(type_ec)) {
        if (!is_excluded_folder(name)) folders.push_back(it->path());
      } else if (is_photo_file(name)) {
        photos.push_back(std::move(path));
      }
    }
  }
  sort_as_listed(photos);
  return photos;
}
