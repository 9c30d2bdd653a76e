#pragma once
// The worksheet names of a ledger's workbook: one per group in ledger order, named by its work
// type as Excel allows a sheet to be named, each unlike every other.
#include <string>
#include <vector>

// The name a group's sheet stands for before it is made unique: the display work type, or
// "（工事名称フォルダ直下）" for photos directly in the project folder.
std::string sheet_base_name(const std::string& display_kousyu);

// `name` as Excel takes it: each of []:*?/\ (and a control character) becomes "_", so does an
// apostrophe at either end, and it is cut to 31 UTF-16 units.
std::string clean_sheet_name(const std::string& name);

class SheetNames {
 public:
  // The next sheet's name for the group: its clean base name, or, when an earlier sheet has it
  // (letter case aside, as Excel compares), that name with " (2)", " (3)", … within 31 units.
  std::string next(const std::string& display_kousyu);

 private:
  std::vector<std::string> taken_;  // as compared
};
