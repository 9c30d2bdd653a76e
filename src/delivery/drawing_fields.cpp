/*
 * Picks the drawings that the delivered photos use, names them for the delivery and builds the
 * list each photo carries. delivered_drawings comes first: PhotoDrawingLists works on its result
 * and identifies drawings by their index in it. Both decide by drawing_belongs_to on a photo's
 * folders.
 */
#include "delivery/drawing_fields.h"

#include <cstdio>

#include "delivery/delivery_checks.h"
#include "delivery/delivery_text.h"
#include "platform/path_text.h"
#include "text/unicode.h"
#include "tree/photo_tree.h"

namespace {

std::string drawing_file_name(std::size_t serial, bool tiff) {
  char name[32];
  std::snprintf(name, sizeof name, "D%07zu.%s", serial, tiff ? "TIF" : "JPG");
  return name;
}

// The display name of the file's stem: the text after its first "_", else the stem.
std::string drawing_title(const std::string& file_name) {
  const std::string stem = utf8_of(path_of_utf8(file_name).stem());
  std::string title = trim_unicode(nfc(display_name(stem)));
  // When only blanks follow the "_", the title falls back to the whole stem.
  return title.empty() ? nfc(stem) : title;
}

std::vector<std::string> folders_of(const PhotoRecord& photo) {
  // Drops the last component; an empty list is kept as it is, since end() - 1 would lie before its
  // start.
  return {photo.components.begin(), photo.components.end() - (photo.components.empty() ? 0 : 1)};
}

}  // namespace

std::vector<DeliveryDrawing> delivered_drawings(const DrawingCollection& collection, const PhotoList& photos) {
  std::vector<DeliveryDrawing> drawings;
  for (const ReferenceDrawing& drawing : collection.drawings) {
    bool used = false;
    for (const PhotoRecord& photo : photos) used = used || drawing_belongs_to(drawing, folders_of(photo));
    if (!used) continue;
    DeliveryDrawing d{drawing, {}};
    // Counts the drawings kept so far, so skipped ones leave no gap: if the first is unused, the
    // second becomes D0000001.
    d.reference.file_name = drawing_file_name(drawings.size() + 1, drawing.tiff);
    const std::string name = nfc(drawing.file_name);
    if (fits_delivery_name(name)) d.reference.japanese_name = name;
    d.reference.title = drawing_title(drawing.file_name);
    drawings.push_back(std::move(d));
  }
  return drawings;
}

DrawingList PhotoDrawingLists::of(const std::vector<std::string>& photo_folders) {
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < drawings_.size(); ++i)
    if (drawing_belongs_to(drawings_[i].source, photo_folders)) indices.push_back(i);
  if (indices.empty()) return {};
  // The indices were gathered in ascending order, so photos with the same drawings give the same
  // key and only the first of them fills the list.
  auto [it, made] = lists_.try_emplace(indices);
  if (made) {
    std::vector<DrawingReference> references;
    for (std::size_t i : indices) references.push_back(drawings_[i].reference);
    it->second = DrawingList(std::move(references));
  }
  return it->second;
}
