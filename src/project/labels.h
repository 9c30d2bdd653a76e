#pragma once
// The label set (captions) and the project data that a job reads once at its start.
#include <string>

struct LabelSet {
  std::string title_name = "工事写真台帳";
  std::string title_kouji_number = "工事番号";
  std::string title_kouji_mei = "工事名称";
  std::string title_kouji_kasyo = "工事箇所";
  std::string title_kouki = "工　　期";
  std::string title_sekousya = "施 工 者";
  std::string title_kousyu_mei = "工　　種";
  std::string title_sekounaiyou = "施工内容";
  std::string title_koujibasyo = "工事場所";
};

// Texts of the six project-data fields, taken once at a job's start.
struct EntrySnapshot {
  std::string kouji_number;  // 工事番号
  std::string kouji_mei;     // 工事名称
  std::string kousyu_mei;    // 工種 (before the job refreshes the field)
  std::string kouji_kasyo;   // 工事箇所
  std::string kouki;         // 工期
  std::string sekousya;      // 施工者
};
