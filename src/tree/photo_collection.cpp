#include "tree/photo_collection.h"

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core_count.h"
#include "platform/folder_entries.h"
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

// The folders still to list, shared by the walk's threads. A thread asks for the next one when
// it has listed one; the walk is over when none is left and no thread is listing one, as only a
// folder being listed can add more.
class FolderQueue {
 public:
  explicit FolderQueue(Folder first) { waiting_.push_back(std::move(first)); }

  // `listed_one`: the calling thread has listed the folder it was given before.
  std::optional<Folder> next(bool listed_one) {
    std::unique_lock lock(mutex_);
    if (listed_one) --listing_;
    changed_.wait(lock, [this] { return !waiting_.empty() || listing_ == 0; });
    if (waiting_.empty()) {
      changed_.notify_all();
      return std::nullopt;
    }
    Folder folder = std::move(waiting_.back());
    waiting_.pop_back();
    ++listing_;
    return folder;
  }
  void add(Folder folder) {
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(folder));
    }
    changed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Folder> waiting_;
  int listing_ = 0;
};

// Lists the queue's folders until none is left: their photos into `photos`, their subfolders
// back into the queue. A folder that cannot be read (no right, removed meanwhile) is passed over
// alone; the walk goes on with the others.
void list_folders(FolderQueue& queue, PhotoWalk& found) {
  bool listed_one = false;
  while (std::optional<Folder> folder = queue.next(listed_one)) {
    listed_one = true;
    std::error_code ec;
    for (const fs::directory_entry& entry : folder_entries(folder->path, ec)) {
      std::string name = utf8_of(entry.path().filename());
      // The text after a backslash decides, as on Windows, where the backslash separates.
      const std::string_view last = std::string_view(name).substr(name.find_last_of('\\') + 1);
      std::error_code type_ec;
      // Links to folders are not followed, so a link loop cannot trap the walk.
      if (!entry.is_symlink(type_ec) && entry.is_directory(type_ec)) {
        if (is_excluded_folder(last)) continue;
        std::vector<std::string> components = folder->components;
        components.push_back(std::move(name));
        queue.add({entry.path(), std::move(components)});
      } else if (is_photo_file(last) || is_other_picture_file(last)) {
        PhotoList& into = is_photo_file(last) ? found.photos : found.other_pictures;
        std::vector<std::string> components = folder->components;
        components.push_back(std::move(name));
        into.push_back({entry.path(), std::move(components)});
      }
    }
  }
}

// Threads that list folders at once: a project of thousands of photos in a few dozen folders
// is listed in a fraction of the time, and the listing is sorted afterwards anyway.
constexpr unsigned max_walk_threads = 4;

}  // namespace

PhotoList collect_photos(const fs::path& project_folder, const fs::path& subfolder) {
  return walk_photo_folders(project_folder, subfolder).photos;
}

PhotoWalk walk_photo_folders(const fs::path& project_folder, const fs::path& subfolder) {
  if (!subfolder.empty() && !is_plain_folder_name(utf8_of(subfolder))) return {};
  FolderQueue queue({subfolder.empty() ? project_folder : project_folder / subfolder, components_of(subfolder)});
  const unsigned helpers = std::min(max_walk_threads, core_count()) - 1;
  std::vector<PhotoWalk> found(helpers + 1);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i <= helpers; ++i) threads.emplace_back([&queue, &found, i] { list_folders(queue, found[i]); });
  list_folders(queue, found[0]);
  for (std::thread& thread : threads) thread.join();
  PhotoWalk walk = std::move(found[0]);
  for (unsigned i = 1; i <= helpers; ++i) {
    for (auto [into, from] : {std::pair{&walk.photos, &found[i].photos}, std::pair{&walk.other_pictures, &found[i].other_pictures}})
      into->insert(into->end(), std::make_move_iterator(from->begin()), std::make_move_iterator(from->end()));
  }
  sort_as_listed(walk.photos);
  sort_as_listed(walk.other_pictures);
  return walk;
}
