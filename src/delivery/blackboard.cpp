#include "delivery/blackboard.h"

#include <exiv2/error.hpp>
#include <exiv2/properties.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "photo/jpeg_segments.h"
#include "platform/regular_file.h"
#include "text/unicode.h"

namespace {

constexpr char photo_ns[] = "http://dcpadv.org/schema/3.0/photoinfo";
constexpr char measurement_ns[] = "http://dcpadv.org/schema/3.0/measurement";
constexpr char item_ns[] = "http://dcpadv.org/schema/3.0/measurementitem";

// The toolkit calls this around its namespace registrations.
std::mutex toolkit_mutex;
void lock_toolkit(void* mutex, bool lock) {
  if (lock)
    static_cast<std::mutex*>(mutex)->lock();
  else
    static_cast<std::mutex*>(mutex)->unlock();
}

// A packet may bring namespaces the toolkit registers while parsing it, and exiv2 adds a "/" to
// the ones registered up front, so parses take turns; a blackboard packet parses in well under
// a millisecond.
std::mutex parse_mutex;

// "Measurements/measurement:MeasurementItems[1]/item:Name" -> "Measurements/MeasurementItems[1]/Name":
// apps choose their own prefixes, the local names are the schema's.
std::string local_path(const std::string& path) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t end = path.find('/', start);
    std::string step = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t colon = step.find(':');
    if (!out.empty()) out += '/';
    out += colon == std::string::npos ? step : step.substr(colon + 1);
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// The texts of the photo-information schema, by local path, trimmed; an array gives its items.
using SchemaTexts = std::map<std::string, std::vector<std::string>>;

SchemaTexts schema_texts(const Exiv2::XmpData& xmp) {
  SchemaTexts texts;
  for (const Exiv2::Xmpdatum& datum : xmp) {
    if (datum.groupName() != "photo") continue;
    const auto* value = dynamic_cast<const Exiv2::XmpValue*>(&datum.value());
    if (!value || value->xmpStruct() != Exiv2::XmpValue::xsNone) continue;  // a structure's node
    std::vector<std::string> items;
    switch (datum.typeId()) {
      case Exiv2::xmpSeq:
      case Exiv2::xmpBag:
      case Exiv2::xmpAlt:
      case Exiv2::langAlt:
        for (long i = 0; i < datum.count(); ++i) items.push_back(trim_unicode(datum.toString(i)));
        break;
      default:
        if (value->xmpArrayType() != Exiv2::XmpValue::xaNone) continue;  // an array's node
        items.push_back(trim_unicode(datum.toString()));
    }
    texts[local_path(datum.tagName())] = std::move(items);
  }
  return texts;
}

std::string first_text(const SchemaTexts& texts, const std::string& path) {
  auto it = texts.find(path);
  if (it == texts.end()) return "";
  for (const std::string& text : it->second)
    if (!text.empty()) return text;
  return "";
}

std::optional<bool> flag(const std::string& text) {
  std::string lower = ascii_lower(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

bool has_path_under(const SchemaTexts& texts, const std::string& base) {
  auto it = texts.lower_bound(base + "/");
  return it != texts.end() && it->first.rfind(base + "/", 0) == 0;
}

std::vector<MeasurementItem> measurement_items(const SchemaTexts& texts) {
  std::vector<MeasurementItem> items;
  for (int n = 1;; ++n) {
    std::string base = "Measurements/MeasurementItems[" + std::to_string(n) + "]";
    if (!has_path_under(texts, base)) return items;
    auto at = [&](const char* name) { return first_text(texts, base + "/" + name); };
    MeasurementItem item{at("Name"), at("Mark"), at("DesignedValue"), at("MeasuredValue"), at("UnitName"),
                         at("Remarks")};
    if (!(item == MeasurementItem{})) items.push_back(std::move(item));
  }
}

Blackboard blackboard_of(const SchemaTexts& texts) {
  auto at = [&](const char* path) { return first_text(texts, path); };
  Blackboard b;
  b.construction_name = at("ConstructionName");
  b.contractor = at("Contructor");
  b.large_classification = at("LargeClassification");
  b.photo_classification = at("PhotoClassification");
  b.construction_type = at("ConstructionType");
  b.middle_classification = at("MiddleClassification");
  b.small_classification = at("SmallClassification");
  b.title = at("Title");
  if (auto it = texts.find("ClassificationRemarks"); it != texts.end())
    for (const std::string& remark : it->second)
      if (!remark.empty()) b.classification_remarks.push_back(remark);
  b.shooting_spot = at("ShootingSpot");
  b.is_representative = flag(at("IsRepresentative"));
  b.is_frequency_of_submission = flag(at("IsFrequencyOfSubmission"));
  b.contractor_remarks = at("ContractorRemarks");
  b.remarks = at("Remarks");
  b.measurement_classification = at("Measurements/Classification");
  b.measurement_items = measurement_items(texts);
  return b;
}

}  // namespace

bool Blackboard::empty() const { return *this == Blackboard{}; }

void init_blackboard_reading() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Failures come back as a damaged reading; exiv2 is not to write on the terminal.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize(lock_toolkit, &toolkit_mutex);
    Exiv2::XmpProperties::registerNs(photo_ns, "photo");
    Exiv2::XmpProperties::registerNs(measurement_ns, "measurement");
    Exiv2::XmpProperties::registerNs(item_ns, "item");
  });
}

BlackboardReading blackboard_of_packet(const std::optional<std::string>& packet) {
  if (!packet) return {};
  try {
    Exiv2::XmpData xmp;
    int status = 0;
    {
      std::lock_guard<std::mutex> lock(parse_mutex);
      status = Exiv2::XmpParser::decode(xmp, *packet);
    }
    if (status == 0) {
      BlackboardReading reading;
      reading.blackboard = blackboard_of(schema_texts(xmp));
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
  return blackboard_of_packet(packet);
}
