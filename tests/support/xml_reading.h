#pragma once
// PHOTO.XML as libxml2 reads it: validation against the DTD its DOCTYPE names, and its leaf
// elements read back as UTF-8.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// libxml2's messages when the file is not well-formed or not valid against its DTD; "" when
// it is valid.
std::string dtd_validation_errors(const std::filesystem::path& xml);

// Every element without element children, as (name, text), in document order; "写真情報"
// elements start a new photo: `photos[i]` holds the leaves of the i-th 写真情報.
struct XmlLeaves {
  std::vector<std::pair<std::string, std::string>> head;  // before the first 写真情報
  std::vector<std::vector<std::pair<std::string, std::string>>> photos;
};
XmlLeaves read_xml_leaves(const std::filesystem::path& xml);

// The declarations of a DTD file as libxml2 parsed them, in their order, without spaces:
// "ELEMENT 基礎情報 (写真フォルダ名,参考図フォルダ名?,適用要領基準)" or
// "ATTLIST photodata DTD_version CDATA #FIXED \"05\"".
std::vector<std::string> dtd_declarations(const std::filesystem::path& dtd);
