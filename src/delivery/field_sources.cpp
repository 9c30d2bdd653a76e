/*
 * Finds which input set each field by running the mapping on altered inputs and watching which
 * fields follow, instead of keeping a second set of rules. sourced_fields first compares mappings
 * of the real and the changed project data, then runs the blackboard and entry steps on both the
 * record and a copy whose shown fields all differ. Its steps must keep the order of
 * with_photo_information, or the sources would not belong to the delivered values. delivered_rows
 * then sets these sources beside the elements of PHOTO.XML.
 */
#include "delivery/field_sources.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "delivery/blackboard_fields.h"
#include "delivery/delivery_checks.h"
#include "delivery/entry_fields.h"
#include "delivery/photo_xml.h"

namespace {

using Step = std::function<DeliveryPhoto(DeliveryPhoto)>;

// The fields a view shows, each read from a record as text.
struct FieldReader {
  const char* name;
  std::function<std::string(const DeliveryPhoto&)> read;
};

std::string text_of(const std::optional<std::string>& text) { return text.value_or(""); }
std::string mark_of(bool mark) { return mark ? "1" : "0"; }
std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += (all.empty() ? "" : "　") + text;
  return all;
}

const std::vector<FieldReader>& readers() {
  // Positions matter: sourced_fields keeps its sources in this order and takes index 1 to be
  // 写真-大分類. The list is built on the first call and handed out by reference after that.
  static const std::vector<FieldReader> all{
      {"写真ファイル日本語名", [](const DeliveryPhoto& p) { return text_of(p.japanese_name); }},
      {"写真-大分類", [](const DeliveryPhoto& p) { return p.major_class; }},
      {"写真区分", [](const DeliveryPhoto& p) { return text_of(p.photo_class); }},
      {"工種", [](const DeliveryPhoto& p) { return text_of(p.work_type); }},
      {"種別", [](const DeliveryPhoto& p) { return text_of(p.kind); }},
      {"細別", [](const DeliveryPhoto& p) { return text_of(p.detail); }},
      {"写真タイトル", [](const DeliveryPhoto& p) { return p.title; }},
      {"工種区分予備", [](const DeliveryPhoto& p) { return joined(p.class_reserve); }},
      {"撮影箇所", [](const DeliveryPhoto& p) { return text_of(p.place); }},
      {"代表写真", [](const DeliveryPhoto& p) { return mark_of(p.representative); }},
      {"提出頻度写真", [](const DeliveryPhoto& p) { return mark_of(p.submission_frequency); }},
      {"施工管理値", [](const DeliveryPhoto& p) { return text_of(p.management_value); }},
      {"請負者説明文", [](const DeliveryPhoto& p) { return text_of(p.contractor_note); }},
  };
  return all;
}

// The record with every field of the view changed to another value, so that a step that sets a
// field gives the same value from both records and a step that leaves it does not.
DeliveryPhoto every_field_changed(DeliveryPhoto photo) {
  // Appending a character makes a text that differs from the old one even when that was empty.
  // Unset and empty fields both read as "", so both must end up holding something here, or a step
  // that leaves them alone would look like one that sets them.
  const auto other = [](const std::string& text) { return text + "\x7f"; };
  if (photo.japanese_name) photo.japanese_name = other(*photo.japanese_name); else photo.japanese_name = "\x7f";
  photo.major_class = other(photo.major_class);
  for (std::optional<std::string>* field : {&photo.photo_class, &photo.work_type, &photo.kind, &photo.detail,
                                            &photo.place, &photo.management_value, &photo.contractor_note})
    *field = other(field->value_or(""));
  photo.title = other(photo.title);
  photo.class_reserve.push_back("\x7f");
  photo.representative = !photo.representative;
  photo.submission_frequency = !photo.submission_frequency;
  return photo;
}

// The project's data with its values changed, those the project names (`named`) or those it
// leaves at their defaults, to see which fields follow them.
DeliveryProjectData other_project(DeliveryProjectData project, bool named) {
  // An empty place counts as left at its default: with `named` true only a filled place changes,
  // with it false only an empty one, which becomes "\x7f".
  if (named == !project.place.empty()) project.place += "\x7f";
  if (named == project.major_class_named) project.major_class += "\x7f";
  if (named == project.photo_class_named)
    project.photo_class = project.photo_class == photo_class_values()[0] ? photo_class_values()[1]
                                                                        : photo_class_values()[0];
  return project;
}

DeliveryProjectData every_project_value_changed(const DeliveryProjectData& project) {
  // Each value is either named or at its default, so the two passes change it once between them. A
  // 写真区分 changed twice could come back to what it was and seem to have no effect. The named pass
  // goes first, so a place filled by the second is not changed again.
  return other_project(other_project(project, true), false);
}

DeliveryPhoto half_width(DeliveryPhoto photo) {
  // The conversion wants somewhere to put findings; the callers here need only the converted
  // record, so the list is dropped.
  Findings ignored;
  return with_half_width_alphanumerics(std::move(photo), ignored);
}

}  // namespace

const char* field_source_text(FieldSource source) {
  switch (source) {
    case FieldSource::folder: return "フォルダ";
    case FieldSource::blackboard: return "黒板";
    case FieldSource::entry: return "写真情報";
    case FieldSource::project: return "工事情報";
    case FieldSource::defaulted: return "既定値";
    case FieldSource::delivery_order: return "納品順";
    case FieldSource::photo_file: return "写真ファイル";
    case FieldSource::drawing: return "参考図";
  }
  // Reached only by a value that is none of the enumerators; the result is then an empty text, not
  // null.
  return "";
}

DeliveryPhoto delivered_fields(const FieldInputs& inputs) {
  // The half-width conversion runs last, so that it also covers texts the blackboard and the entry
  // brought in.
  return half_width(with_photo_information(map_photo_fields(inputs.folders, inputs.file_name, inputs.project),
                                           inputs.blackboard, inputs.entry));
}

DeliveryPhoto fields_without_entry(FieldInputs inputs) {
  // `inputs` was taken by value, so clearing the pointer leaves the caller's data as it was.
  inputs.entry = nullptr;
  return delivered_fields(inputs);
}

std::vector<SourcedField> sourced_fields(const FieldInputs& inputs) {
  // Without the tree the file name goes as well as the folders, so a 写真ファイル日本語名 taken from it is
  // shown as coming from the folders.
  const auto map = [&inputs](const DeliveryProjectData& project, bool with_tree) {
    return with_tree ? map_photo_fields(inputs.folders, inputs.file_name, project)
                     : map_photo_fields({}, "", project);
  };
  const DeliveryProjectData changed = every_project_value_changed(inputs.project);
  const DeliveryPhoto mapped = map(inputs.project, true);
  const DeliveryPhoto mapped_changed = map(changed, true);
  // Only the values the project leaves unnamed differ here, which separates a default from
  // something the project file states.
  const DeliveryPhoto default_changed = map(other_project(inputs.project, false), true);
  const DeliveryPhoto treeless_changed = map(changed, false);
  std::vector<FieldSource> sources;
  for (const FieldReader& reader : readers()) {
    const std::string value = reader.read(mapped);
    FieldSource source = FieldSource::defaulted;
    // A named place "A" becomes "A\x7f" under the full change but stays "A" when only defaults
    // change: the project's. An empty place changes in both: a default. A 工種 from a folder ignores
    // the project yet is empty without the tree: the folder's.
    if (value != reader.read(mapped_changed))  // the project's
      source = value != reader.read(default_changed) ? FieldSource::defaulted : FieldSource::project;
    else if (reader.read(mapped_changed) != reader.read(treeless_changed))  // the tree's, whatever the project
      source = FieldSource::folder;
    sources.push_back(source);
  }

  // Each later step takes a field over where it sets it, whatever the field held before.
  DeliveryPhoto photo = mapped;
  // Runs one step on two records that differ in every shown field; where the results agree, the
  // step wrote the value and becomes its source. With 工種 "X" held, an entry that sets "X" gives
  // "X" twice and takes the field over, while an entry without 工種 gives "X" and "X\x7f" and does
  // not.
  const auto apply = [&](const Step& step, FieldSource source) {
    const DeliveryPhoto next = step(photo);
    const DeliveryPhoto next_other = step(every_field_changed(photo));
    for (std::size_t i = 0; i < readers().size(); ++i) {
      const FieldReader& reader = readers()[i];
      if (reader.read(next) == reader.read(next_other)) sources[i] = source;
    }
    // The next step has to start from this result, so that the entry lies over the blackboard's
    // values.
    photo = next;
  };
  if (inputs.blackboard) apply([&](DeliveryPhoto p) { return with_blackboard(std::move(p), *inputs.blackboard); }, FieldSource::blackboard);
  if (inputs.entry) apply([&](DeliveryPhoto p) { return with_entry(std::move(p), *inputs.entry); }, FieldSource::entry);

  // A 写真区分 that a 写真-大分類 other than 工事 drops goes with that 大分類.
  const DeliveryPhoto settled = half_width(with_settled_major_class(photo));
  std::vector<SourcedField> fields;
  for (std::size_t i = 0; i < readers().size(); ++i) {
    const FieldReader& reader = readers()[i];
    FieldSource source = sources[i];
    // Both sides are half-width, so the conversion cannot pass for a dropped class. If the entry
    // gives 測量 and a folder gave the 写真区分, the class is now empty and its source becomes the
    // entry.
    if (reader.read(settled) != reader.read(half_width(photo)) && std::string_view(reader.name) == "写真区分")
      source = sources[1];
    fields.push_back({reader.name, reader.read(settled), source});
  }
  return fields;
}

std::vector<SourcedField> delivered_rows(const FieldInputs& inputs, const DeliveryPhoto& delivered) {
  std::map<std::string, FieldSource> source_of;
  for (const SourcedField& field : sourced_fields(inputs)) source_of[field.name] = field.source;
  // The readers have no fields of these names, so without these lines the lookup below would call
  // them defaults.
  source_of["シリアル番号"] = source_of["写真ファイル名"] = FieldSource::delivery_order;
  source_of["メディア番号"] = FieldSource::defaulted;
  source_of["撮影年月日"] = FieldSource::photo_file;
  std::vector<SourcedField> rows;
  for (const PhotoXmlElement& e : photo_xml_elements(delivered)) {
    // Drawings are counted from 0 and shown from 1. Their elements skip the lookup by name, which
    // is for the photo's own fields.
    if (e.drawing >= 0) {
      rows.push_back({std::string(drawing_group_name) + " " + std::to_string(e.drawing + 1) + ": " + e.name, e.text,
                      FieldSource::drawing});
      continue;
    }
    // An element with no known source is still listed, as a default, so the rows match the XML
    // elements one to one.
    const auto found = source_of.find(e.name);
    rows.push_back({e.name, e.text, found != source_of.end() ? found->second : FieldSource::defaulted});
  }
  return rows;
}
