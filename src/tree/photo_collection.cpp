#include "tree/photo_collection.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

#include "platform/path_text.h"
#include "text/file_names.h"
#include "tree/photo_tree.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path path;
  std::vector<std::string> components;
};

// The relative path with a backslash between components. UTF-8 byte order is code-point order,
// so a plain byte sort of these keys gives the listed order.
std::string sort_key(const std::vector<std::string>& components) {
  std::string key;
  for (const std::string& c : components) {
    if (!key.empty()) key += '\\';
    key += c;
  }
  return key;
}

void sort_as_listed(PhotoList& photos) {
  std::vector<std::string> keys;
  keys.reserve(photos.size());
  for (const PhotoRecord& p : photos) keys.push_back(sort_key(p.components));
  std::vector<size_t> order(photos.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  PhotoList sorted;
  sorted.reserve(photos.size());
  for (size_t i : order) sorted.push_back(std::move(photos[i]));
  photos = std::move(sorted);
}

// Components of a relative path as UTF-8, empty and "." parts left out.
std::vector<std::string> components_of(const fs::path& relative) {
  std::vector<std::string> parts;
  for (const fs::path& part : relative.lexically_normal()) {
    std::string text = utf8_of(part);
    if (!text.empty() && text != ".") parts.push_back(std::move(text));
  }
  return parts;
}

}  // namespace

PhotoList collect_photos(const fs::path& project_folder, const fs::path& subfolder) {
  PhotoList photos;
  if (!subfolder.empty() && !is_plain_folder_name(utf8_of(subfolder))) return photos;
  // A folder that cannot be read (no right, removed meanwhile) is passed over alone; the
  // walk goes on with the others.
  std::vector<Folder> folders;
  folders.push_back({subfolder.empty() ? project_folder : project_folder / subfolder, components_of(subfolder)});
  while (!folders.empty()) {
    const Folder folder = std::move(folders.back());
    folders.pop_back();
    std::error_code ec;
    for (fs::directory_iterator it(folder.path, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      std::string name = utf8_of(it->path().filename());
      // The text after a backslash decides, as on Windows, where the backslash separates.
      const std::string_view last = std::string_view(name).substr(name.find_last_of('\\') + 1);
      std::error_code type_ec;
      // Links to folders are not followed, so a link loop cannot trap the walk.
      if (!it->is_symlink(type_ec) && it->is_directory(type_ec)) {
        if (is_excluded_folder(last)) continue;
        std::vector<std::string> components = folder.components;
        components.push_back(std::move(name));
        folders.push_back({it->path(), std::move(components)});
      } else if (is_photo_file(last)) {
        std::vector<std::string> components = folder.components;
        components.push_back(std::move(name));
        photos.push_back({it->path(), std::move(components)});
      }
    }
  }
  sort_as_listed(photos);
  return photos;
}
