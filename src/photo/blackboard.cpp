/*
 * Reads the construction blackboard fields that a photo carries in its XMP metadata.
 * read_blackboard takes the packet out of the JPEG, blackboard_of_packet has it parsed into texts
 * keyed by schema path, and blackboard_of looks up each field by its path. The reading is "given"
 * once a field is filled and "damaged" when the packet cannot be parsed. With no packet, an
 * unreadable file or only blank fields, it keeps its default state.
 */
#include "photo/blackboard.h"

#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "photo/xmp_schema.h"
#include "photo/jpeg_segments.h"
#include "platform/regular_file.h"
#include "text/unicode.h"

namespace {

// A text as the checks and the XML take it: composed (NFC) and trimmed.
std::string clean(const std::string& text) { return trim_unicode(nfc(text)); }

// Skips texts that are blank after cleaning, so a blank first one doesn't hide a later one. A
// missing path and an all-blank one both give "".
std::string first_text(const SchemaTexts& texts, const std::string& path) {
  auto it = texts.find(path);
  if (it == texts.end()) return "";
  for (const std::string& text : it->second)
    if (std::string cleaned = clean(text); !cleaned.empty()) return cleaned;
  return "";
}

// No value means the mark is absent or unknown, such as "yes", which callers can tell from a plain
// false.
std::optional<bool> flag(const std::string& text) {
  std::string lower = ascii_lower(text);
  // Some apps write the marks as the digits PHOTO.XML itself takes.
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  return std::nullopt;
}

bool has_path_under(const SchemaTexts& texts, const std::string& base) {
  // In key order, paths starting with the prefix sit together from this position, so testing one
  // key is enough.
  auto it = texts.lower_bound(base + "/");
  return it != texts.end() && it->first.rfind(base + "/", 0) == 0;
}

std::vector<MeasurementItem> measurement_items(const SchemaTexts& texts) {
  std::vector<MeasurementItem> items;
  for (int n = 1;; ++n) {
    std::string base = "photo:Measurements/measurement:MeasurementItems[" + std::to_string(n) + "]";
    // Tests for paths, not for content, so a blank item doesn't end the list: with [1] filled, [2]
    // blank and [3] filled, the first and third are kept. The first number without paths ends it.
    if (!has_path_under(texts, base)) return items;
    auto at = [&](const char* name) { return first_text(texts, base + "/item:" + name); };
    MeasurementItem item{at("Name"), at("Mark"), at("DesignedValue"), at("MeasuredValue"), at("UnitName"),
                         at("Remarks")};
    if (!(item == MeasurementItem{})) items.push_back(std::move(item));
  }
}

Blackboard blackboard_of(const SchemaTexts& texts) {
  auto at = [&](const char* name) { return first_text(texts, std::string("photo:") + name); };
  Blackboard b;
  b.construction_name = at("ConstructionName");
  b.contractor = at("Contructor");
  b.large_classification = at("LargeClassification");
  b.photo_classification = at("PhotoClassification");
  b.construction_type = at("ConstructionType");
  b.middle_classification = at("MiddleClassification");
  b.small_classification = at("SmallClassification");
  b.title = at("Title");
  // Keeps every text that isn't blank, in order, where the other fields take only the first.
  if (auto it = texts.find("photo:ClassificationRemarks"); it != texts.end())
    for (const std::string& remark : it->second)
      if (std::string cleaned = clean(remark); !cleaned.empty()) b.classification_remarks.push_back(std::move(cleaned));
  b.shooting_spot = at("ShootingSpot");
  b.is_representative = flag(at("IsRepresentative"));
  b.is_frequency_of_submission = flag(at("IsFrequencyOfSubmission"));
  b.contractor_remarks = at("ContractorRemarks");
  b.remarks = at("Remarks");
  b.measurement_classification = at("Measurements/measurement:Classification");
  b.measurement_items = measurement_items(texts);
  return b;
}

}  // namespace

// A mark that was read as false still counts as content, since it differs from an unset one.
bool Blackboard::empty() const { return *this == Blackboard{}; }

void init_blackboard_reading() {
  static std::once_flag once;
  // If the set-up throws, the flag stays unset and the next call tries again.
  std::call_once(once, init_xmp_schema_reading);
}

BlackboardReading blackboard_of_packet(const std::optional<std::string>& packet) {
  if (!packet) return {};
  try {
    if (const std::optional<SchemaTexts> texts = schema_texts_of(*packet)) {
      BlackboardReading reading;
      reading.blackboard = blackboard_of(*texts);
      if (!reading.blackboard.empty()) reading.state = BlackboardReading::State::given;
      return reading;
    }
  } catch (const std::exception&) {
    // as damaged, below
  }
  return {BlackboardReading::State::damaged, {}};
}

BlackboardReading read_blackboard(const std::filesystem::path& photo) {
  std::optional<std::string> packet;
  try {
    // Only a regular file is opened: a FIFO under a photo's name must not block the run.
    packet = read_jpeg_metadata(RegularFile(photo)).xmp;
  } catch (const std::exception&) {
    return {};  // the photo's own checks report a file that cannot be read
  }
  // Outside the try block above: a file that cannot be read gives the default reading, a packet
  // that cannot be parsed gives "damaged".
  return blackboard_of_packet(packet);
}

// Name 幅, values 100 and 102 and unit mm give "幅 設計値100mm 実測値102mm", with a full-width space
// between items. Marks and remarks are left out, and an empty value still leaves its caption.
std::string management_value_text(const std::vector<MeasurementItem>& items) {
  std::string text;
  for (const MeasurementItem& item : items) {
    if (!text.empty()) text += "　";
    text += item.name + " 設計値" + item.designed_value + item.unit_name + " 実測値" + item.measured_value +
            item.unit_name;
  }
  return text;
}
