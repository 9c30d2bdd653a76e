/*
 * Gathers the drawings that lie in "_参考図" folders and tells which photos each of them serves.
 * collect_reference_drawings starts walk at the project folder or at one work type; walk goes down
 * through the photo folders and hands a "_参考図" folder to take_drawings, which sorts its entries
 * into drawings and strays. They all append to one DrawingCollection, sorted by path at the end.
 * The owner noted on the way down is what drawing_belongs_to compares with a photo's folders.
 */
#include "tree/reference_drawings.h"

#include <algorithm>
#include <system_error>

#include "platform/folder_entries.h"
#include "platform/path_text.h"
#include "text/file_names.h"
#include "text/unicode.h"
#include "tree/photo_tree.h"

namespace fs = std::filesystem;

namespace {

bool ends_with_any(const std::string& lower_name, std::initializer_list<const char*> extensions) {
  for (const char* extension : extensions)
    if (lower_name.ends_with(extension)) return true;
  return false;
}

// {"01_基礎"} and "_参考図/a.jpg" give "01_基礎/_参考図/a.jpg"; with no components the last part stands
// alone.
std::string joined(const std::vector<std::string>& components, const std::string& last) {
  std::string text;
  for (const std::string& c : components) text += c + "/";
  return text + last;
}

// A link to a folder does not count, so a link back to a parent cannot send walk round in a
// circle.
bool is_real_folder(const fs::directory_entry& entry) {
  std::error_code ec;
  return !entry.is_symlink(ec) && entry.is_directory(ec);
}

// The files of one "_参考図" folder.
void take_drawings(const fs::path& folder, const std::vector<std::string>& owner, DrawingCollection& out) {
  std::error_code ec;
  for (const fs::directory_entry& entry : folder_entries(folder, ec)) {
    const std::string name = utf8_of(entry.path().filename());
    const std::string relative = joined(owner, std::string(reference_drawing_folder_name) + "/" + name);
    std::error_code type_ec;
    const std::string lower = ascii_lower(name);
    const bool regular = entry.is_regular_file(type_ec);  // a link counts as what it leads to, as for photos
    // A subfolder is not a regular file, so even one named "x.jpg" becomes a stray and is not
    // searched.
    if (regular && ends_with_any(lower, {".jpg", ".jpeg"}))
      out.drawings.push_back({entry.path(), owner, relative, name, false});
    else if (regular && ends_with_any(lower, {".tif", ".tiff"}))
      out.drawings.push_back({entry.path(), owner, relative, name, true});
    else
      out.strays.push_back(relative);
  }
}

// Every photo folder below `folder` (itself included), "_" folders left out.
void walk(const fs::path& folder, const std::vector<std::string>& components, DrawingCollection& out) {
  std::error_code ec;
  std::vector<std::pair<fs::path, std::string>> subfolders;
  for (const fs::directory_entry& entry : folder_entries(folder, ec)) {
    if (!is_real_folder(entry)) continue;
    std::string name = utf8_of(entry.path().filename());
    // Has to be tested before is_excluded_folder, which would drop this folder for its leading
    // "_".
    if (name == reference_drawing_folder_name)
      take_drawings(entry.path(), components, out);
    else if (!is_excluded_folder(name))
      subfolders.emplace_back(entry.path(), std::move(name));
  }
  for (const auto& [path, name] : subfolders) {
    std::vector<std::string> below = components;
    below.push_back(name);
    walk(path, below, out);
  }
}

}  // namespace

DrawingCollection collect_reference_drawings(const fs::path& project_folder, const std::string& work_type) {
  DrawingCollection out;
  if (work_type.empty()) {
    walk(project_folder, {}, out);
  } else {
    std::error_code ec;
    const fs::path own = project_folder / path_of_utf8(reference_drawing_folder_name);
    // walk starts below the project folder here, so the project's own drawings are taken
    // separately, with an empty owner.
    if (fs::is_directory(fs::symlink_status(own, ec))) take_drawings(own, {}, out);
    // As for the photos, a work type that is not one plain folder name gives none.
    const fs::path type_folder = project_folder / path_of_utf8(work_type);
    if (is_plain_folder_name(work_type) && fs::is_directory(fs::symlink_status(type_folder, ec)))
      walk(type_folder, {work_type}, out);
  }
  std::sort(out.drawings.begin(), out.drawings.end(),
            [](const ReferenceDrawing& a, const ReferenceDrawing& b) { return a.relative < b.relative; });
  std::sort(out.strays.begin(), out.strays.end());
  return out;
}

bool drawing_belongs_to(const ReferenceDrawing& drawing, const std::vector<std::string>& photo_folders) {
  // Prefix test: owner {"01_基礎"} fits a photo in {"01_基礎", "施工状況"}, and an empty owner fits every
  // photo. The size is compared first because std::equal would otherwise read past the end of
  // photo_folders.
  return drawing.owner.size() <= photo_folders.size() &&
         std::equal(drawing.owner.begin(), drawing.owner.end(), photo_folders.begin());
}
