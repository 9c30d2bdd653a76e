#pragma once
// PHOTO.XML and its DTD PHOTO05.DTD, as UTF-8 text; encode_cp932 turns them into the
// Shift_JIS the files are written in.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/delivery_photo.h"

inline constexpr const char* photo_xml_name = "PHOTO.XML";
inline constexpr const char* photo_dtd_name = "PHOTO05.DTD";
// The stylesheet some prefectures' editions put beside PHOTO.XML; a delivery keeps one it finds.
inline constexpr const char* photo_stylesheet_name = "PHOTO05.XSL";

// The DTD, declaring the elements of the digital photo management information, edition 05.
const std::string& photo_dtd_text();

// One element of a photo's 写真情報 that holds a text, in the XML's order.
struct PhotoXmlElement {
  const char* group;  // the element around it below 写真情報 ("写真ファイル情報", ...), "" for none
  int drawing;        // in a 付加情報: which one, from 0; else -1
  const char* name;
  std::string text;   // not escaped
};
inline constexpr const char* drawing_group_name = "付加情報";
// Every element PHOTO.XML gets for the photo; the XML is written from these.
std::vector<PhotoXmlElement> photo_xml_elements(const DeliveryPhoto& photo);

// PHOTO.XML for the photos in their order, handed to `write` a photo at a time, so that the
// whole file is never held however many photos and 付加情報 it has. With `stylesheet` the file
// names PHOTO05.XSL as its stylesheet, after its XML declaration.
void write_photo_xml(const std::vector<DeliveryPhoto>& photos, const std::function<void(std::string_view)>& write,
                     bool stylesheet = false);
// The same as one text.
std::string photo_xml_text(const std::vector<DeliveryPhoto>& photos, bool stylesheet = false);

// & < > " ' as character references.
std::string xml_escaped(const std::string& text);
