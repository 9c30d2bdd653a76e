#include "app/photo_view_model.h"

#include <algorithm>
#include <map>
#include <utility>

#include "ledger/page_plan.h"
#include "platform/folder_entries.h"
#include "platform/path_text.h"
#include "text/unicode.h"
#include "tree/photo_collection.h"
#include "tree/photo_tree.h"

namespace {

// Takes each photo's place in the ledger from the paging plan.
class PlacesInLedger final : public PageSink {
 public:
  // `photos`: those the ledger holds, in its order.
  explicit PlacesInLedger(std::vector<ViewPhoto*> photos) : photos_(std::move(photos)) {}

  void title_page(const PlannedTitlePage& page) override { title_page_ = page.page; }
  void album_slot(const PlannedSlot& slot) override {
    ViewPhoto& photo = *photos_[static_cast<std::size_t>(slot.file_count_total)];
    photo.number = slot.number;
    photo.page = slot.page;
    photo.slot = slot.slot_index;
    photo.page_label = slot.page_label;
    photo.title_page = title_page_;
    photo.delivery_serial = slot.file_count_total + 1;
    photo.display_kousyu = slot.display_kousyu;
  }
  void page_end() override {}

 private:
  std::vector<ViewPhoto*> photos_;
  int title_page_ = 0;
};

std::string joined(const std::vector<std::string>& parts, std::size_t count) {
  std::string text;
  // Parts a, b, c with count 2 give "a/b".
  for (std::size_t i = 0; i < count; ++i) text += (i ? "/" : "") + parts[i];
  return text;
}

}  // namespace

ViewModel view_model_of(PhotoList photos, const PhotoEntries& entries, const LedgerLayout& layout) {
  ViewModel model;
  model.layout = layout;
  model.photos.reserve(photos.size());
  for (PhotoRecord& record : photos) {
    ViewPhoto photo;
    photo.relative = entry_key(record.components);
    photo.name = record.components.empty() ? "" : record.components.back();
    photo.record = std::move(record);
    model.photos.push_back(std::move(photo));
  }
  std::vector<ViewPhoto*> in_ledger;
  for (ViewPhoto& photo : model.photos)
    if (!entries.excludes(photo.relative)) in_ledger.push_back(&photo);
  PagePlan plan(layout);
  PlacesInLedger places(in_ledger);
  for (const ViewPhoto* photo : in_ledger) plan.add_photo(photo->record, places);
  if (!in_ledger.empty()) plan.finish(places);
  model.page_count = plan.title_page_count() + plan.page_count();

  // Nodes in order of their first photo, which is ledger order. The photos directly in the
  // project folder make a group of the ledger's wherever they come between work types (the
  // ledger's group changes only at a photo it holds): a node of their own at each such place.
  std::map<std::string, int> node_of_folder;
  int root_node = -1;
  bool root_group_open = false;
  for (std::size_t i = 0; i < model.photos.size(); ++i) {
    const std::vector<std::string>& parts = model.photos[i].record.components;
    const bool held = model.photos[i].page >= 0;
    const auto add_to = [&](int node) {
      ViewNode& n = model.nodes[static_cast<std::size_t>(node)];
      n.photos.push_back(i);
      if (held) ++n.in_ledger;
    };
    if (parts.size() == 1) {
      if (!root_group_open) {
        root_node = static_cast<int>(model.nodes.size());
        model.nodes.push_back({project_root_node, "", -1, 0, {}, 0});
        root_group_open = true;
      }
      add_to(root_node);
      continue;
    }
    if (held) root_group_open = false;
    int parent = -1;
    for (std::size_t depth = 0; depth + 1 < parts.size(); ++depth) {
      const std::string folder = joined(parts, depth + 1);
      auto [it, added] = node_of_folder.try_emplace(folder, static_cast<int>(model.nodes.size()));
      if (added) {
        std::string label = trim_unicode(display_name(parts[depth]));
        model.nodes.push_back({label.empty() ? parts[depth] : std::move(label), folder, parent,
                               static_cast<int>(depth), {}, 0});
      }
      add_to(it->second);
      parent = it->second;
    }
  }
  return model;
}

ViewModel view_model(const std::filesystem::path& project_folder, const PhotoEntries& entries,
                     const LedgerLayout& layout) {
  return view_model_of(collect_photos(project_folder), entries, layout);
}

namespace {

// A folder's photos and the folders below it, in the walk's order: a folder's photos sort as
// its name and a backslash.
std::vector<std::pair<std::string, bool>> listed_in_order(const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, bool>> listed;  // the sort key, and whether a folder
  std::error_code ec;
  for (FolderItem& item : folder_items(folder, ec)) {
    if (item.is_folder ? is_excluded_folder(item.name) : !is_photo_file(item.name)) continue;
    if (item.is_folder) item.name += '\\';
    listed.emplace_back(std::move(item.name), item.is_folder);
  }
  std::sort(listed.begin(), listed.end());
  return listed;
}

// Appends the first photos below `folder` in the walk's order to `photos` until it holds `count`.
void first_photos_below(const std::filesystem::path& folder, const std::vector<std::string>& components,
                        std::size_t count, PhotoList& photos) {
  for (auto& [key, is_folder] : listed_in_order(folder)) {
    if (photos.size() >= count) return;
    if (is_folder) key.pop_back();
    std::vector<std::string> below = components;
    below.push_back(key);
    const std::filesystem::path path = folder / path_of_utf8(key);
    if (is_folder) first_photos_below(path, below, count, photos);
    else photos.push_back({path, std::move(below)});
  }
}

}  // namespace

PhotoList first_node_guess(const std::filesystem::path& project_folder, std::size_t count) {
  const std::vector<std::pair<std::string, bool>> top = listed_in_order(project_folder);
  if (top.empty() || !top.front().second) return {};
  std::string first = top.front().first;
  first.pop_back();
  PhotoList photos;
  first_photos_below(project_folder / path_of_utf8(first), {first}, count, photos);
  return photos;
}

std::string ledger_number_text(int number) { return "No." + std::to_string(number); }

std::string node_caption(const ViewNode& node) { return node.label + " (" + std::to_string(node.in_ledger) + ")"; }
