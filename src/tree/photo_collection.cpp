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

// A picture with the text it sorts by.
struct Keyed {
  std::string key;
  PhotoRecord record;
};
using KeyedList = std::vector<Keyed>;

bool key_before(const Keyed& a, const Keyed& b) { return a.key < b.key; }

// Sorts by key; the order sorted first, so each record moves only once.
void sort_by_key(KeyedList& list) {
  std::vector<size_t> order(list.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return list[a].key < list[b].key; });
  KeyedList sorted;
  sorted.reserve(list.size());
  for (size_t i : order) sorted.push_back(std::move(list[i]));
  list = std::move(sorted);
}

// Two lists sorted by key as one, into `into`.
void merge_into(KeyedList& into, KeyedList& from) {
  KeyedList both;
  both.reserve(into.size() + from.size());
  std::merge(std::make_move_iterator(into.begin()), std::make_move_iterator(into.end()),
             std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()), std::back_inserter(both),
             key_before);
  into = std::move(both);
}

PhotoList records_of(KeyedList& list) {
  PhotoList records;
  records.reserve(list.size());
  for (Keyed& keyed : list) records.push_back(std::move(keyed.record));
  return records;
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

// The text after a backslash decides, as on Windows, where the backslash separates.
std::string_view last_part(const std::string& name) {
  return std::string_view(name).substr(name.find_last_of('\\') + 1);
}

// What one of the walk's threads found: photos and other pictures, each with its sort key.
struct Found {
  KeyedList photos, other_pictures;
};

// The photos and other pictures among a folder's items into `found`.
void take_pictures(const Folder& folder, std::vector<FolderItem>& items, PhotoPaths paths, Found& found) {
  const std::string folder_key = sort_key(folder.components);
  for (FolderItem& item : items) {
    if (item.is_folder) continue;
    const std::string_view last = last_part(item.name);
    const bool photo = is_photo_file(last);
    if (!photo && !is_other_picture_file(last)) continue;
    Keyed keyed{folder_key.empty() ? item.name : folder_key + '\\' + item.name, {}};
    if (paths == PhotoPaths::made) keyed.record.path = joined_path(folder.path, item.name);
    keyed.record.components.reserve(folder.components.size() + 1);
    keyed.record.components = folder.components;
    keyed.record.components.push_back(std::move(item.name));
    (photo ? found.photos : found.other_pictures).push_back(std::move(keyed));
  }
}

// Lists the queue's folders until none is left: their pictures into `found`, sorted, their
// subfolders back into the queue. A folder that cannot be read (no right, removed meanwhile) is
// passed over alone; the walk goes on with the others.
void list_folders(FolderQueue& queue, PhotoPaths paths, Found& found) {
  bool listed_one = false;
  while (std::optional<Folder> folder = queue.next(listed_one)) {
    listed_one = true;
    std::error_code ec;
    std::vector<FolderItem> items = folder_items(folder->path, ec);
    for (const FolderItem& item : items) {
      // Links to folders are not followed, so a link loop cannot trap the walk.
      if (!item.is_folder || is_excluded_folder(last_part(item.name))) continue;
      std::vector<std::string> components = folder->components;
      components.push_back(item.name);
      queue.add({joined_path(folder->path, item.name), std::move(components)});
    }
    take_pictures(*folder, items, paths, found);
  }
  sort_by_key(found.photos);
  sort_by_key(found.other_pictures);
}

// Threads that list folders at once: a project of thousands of photos in a few dozen folders
// is listed in a fraction of the time, and the listing is sorted afterwards anyway.
constexpr unsigned max_walk_threads = 4;

}  // namespace

PhotoList collect_photos(const fs::path& project_folder, const fs::path& subfolder, PhotoPaths paths) {
  return walk_photo_folders(project_folder, subfolder, paths).photos;
}

PhotoWalk walk_photo_folders(const fs::path& project_folder, const fs::path& subfolder, PhotoPaths paths) {
  if (!subfolder.empty() && !is_plain_folder_name(utf8_of(subfolder))) return {};
  FolderQueue queue({subfolder.empty() ? project_folder : project_folder / subfolder, components_of(subfolder)});
  const unsigned helpers = std::min(max_walk_threads, core_count()) - 1;
  std::vector<Found> found(helpers + 1);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i <= helpers; ++i) threads.emplace_back([&queue, paths, &found, i] { list_folders(queue, paths, found[i]); });
  list_folders(queue, paths, found[0]);
  for (std::thread& thread : threads) thread.join();
  for (unsigned i = 1; i <= helpers; ++i) {
    merge_into(found[0].photos, found[i].photos);
    merge_into(found[0].other_pictures, found[i].other_pictures);
  }
  return {records_of(found[0].photos), records_of(found[0].other_pictures)};
}
