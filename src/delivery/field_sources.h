#pragma once
// Where each field the delivery writes for a photo comes from: its folders, its blackboard, its
// "写真情報" entry or the project's own data. Found by running the delivery's own mapping, so
// the view can never tell another story than PHOTO.XML.
#include <string>
#include <string_view>
#include <vector>

#include "delivery/delivery_photo.h"
#include "delivery/photo_fields.h"
#include "photo/blackboard.h"
#include "project/photo_entries.h"

enum class FieldSource { folder, blackboard, entry, project, defaulted, delivery_order, photo_file, drawing };

// "フォルダ", "黒板", "写真情報", "工事情報", "既定値", "納品順" (the photo's place among the
// delivered ones), "写真ファイル" (its EXIF), "参考図".
const char* field_source_text(FieldSource source);

// What the mapping reads for one photo.
struct FieldInputs {
  std::vector<std::string> folders;  // below the project folder, the work-type folder first
  std::string file_name;
  DeliveryProjectData project;
  const Blackboard* blackboard = nullptr;  // none when the photo has no blackboard
  const PhotoEntry* entry = nullptr;       // none when the project file has no entry for it
};

// The photo's fields as the delivery writes them, with full-width letters and digits made
// half-width as the delivery makes them; serial, file name and shoot date are not filled.
DeliveryPhoto delivered_fields(const FieldInputs& inputs);
// The same without the photo's entry: what the folders and the blackboard give.
DeliveryPhoto fields_without_entry(FieldInputs inputs);

struct SourcedField {
  std::string name;   // as PHOTO.XML names it
  std::string value;  // "" where the delivery writes nothing; "1"/"0" for the two marks
  FieldSource source;
  bool operator==(const SourcedField&) const = default;
};

// Every field of the photo's 撮影工種区分 and 撮影情報 that its place, blackboard, entry or the
// project may set, in XML order. A field takes the source of the last step that set it, also
// where it repeats what was there; a value no one sets is the default.
std::vector<SourcedField> sourced_fields(const FieldInputs& inputs);

// Every element PHOTO.XML gets for the photo, `delivered` being the delivery's record of it
// (delivered_photo), in XML order with its source. A drawing's elements are named
// "付加情報 1: 参考図タイトル".
std::vector<SourcedField> delivered_rows(const FieldInputs& inputs, const DeliveryPhoto& delivered);
