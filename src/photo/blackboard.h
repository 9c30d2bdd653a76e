#pragma once
// The electronic blackboard's items that a blackboard app writes into its photos as XMP
// (photo-information schema 3.0), read from the photo's headers.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MeasurementItem {
  std::string name;            // item:Name
  std::string mark;            // item:Mark
  std::string designed_value;  // item:DesignedValue
  std::string measured_value;  // item:MeasuredValue
  std::string unit_name;       // item:UnitName
  std::string remarks;         // item:Remarks

  bool operator==(const MeasurementItem&) const = default;
};

// Every text trimmed; "" (or nullopt, or no item) where the blackboard leaves it out or empty.
struct Blackboard {
  std::string construction_name;      // 工事名
  std::string contractor;             // 受注者 (the schema spells it photo:Contructor)
  std::string large_classification;   // 写真-大分類
  std::string photo_classification;   // 写真区分
  std::string construction_type;      // 工種
  std::string middle_classification;  // 種別
  std::string small_classification;   // 細別
  std::string title;                  // 写真タイトル
  std::vector<std::string> classification_remarks;  // 工種区分予備, one per item
  std::string shooting_spot;                        // 撮影箇所
  std::optional<bool> is_representative;            // 代表写真
  std::optional<bool> is_frequency_of_submission;   // 提出頻度写真
  std::string contractor_remarks;                   // 請負者説明文
  std::string remarks;                              // photo:Remarks
  std::string measurement_classification;           // measurement:Classification
  std::vector<MeasurementItem> measurement_items;   // measurement:MeasurementItems

  bool empty() const;
  bool operator==(const Blackboard&) const = default;
};

struct BlackboardReading {
  enum class State {
    not_given,  // no packet, or none of the schema's items in it
    given,
    damaged,    // a packet the XMP parser refuses: the photo is an ordinary photo
  };
  State state = State::not_given;
  Blackboard blackboard;  // filled when given
};

// Sets up the XML parser that reads the packets. Call once, before any thread reads a photo;
// later calls do nothing.
void init_blackboard_reading();

// The blackboard of a JPEG photo, from the XMP packet of its headers. A file that cannot be
// read or is no JPEG is not_given. Never throws; safe to call from several threads at once
// after init_blackboard_reading.
BlackboardReading read_blackboard(const std::filesystem::path& photo);
// The blackboard in a JPEG's XMP packet (jpeg_segments.h); not_given when there is none.
BlackboardReading blackboard_of_packet(const std::optional<std::string>& packet);

// 施工管理値 as the delivery and the ledger's memo write it: "{Name} 設計値{DesignedValue}{UnitName}
// 実測値{MeasuredValue}{UnitName}" per item, joined by "　"; "" for no items.
std::string management_value_text(const std::vector<MeasurementItem>& items);
