/*
 * Turns delivery photos into the text of PHOTO.XML and holds the DTD that text refers to. Each
 * photo is first flattened into a list of elements in document order, tagged with their group and
 * drawing number; the writer then rebuilds the nesting by opening and closing a group wherever
 * that tag changes. Output collects in one buffer, handed to the caller's function after each
 * photo and once more at the end. Texts stay unescaped in the list and are escaped as they are
 * written.
 */
#include "delivery/photo_xml.h"

#include <algorithm>
#include <optional>

namespace {

// Windows programs read these files; they get Windows line ends.
constexpr const char* eol = "\r\n";

// Keeps the pending output and the tab depth. Only element() escapes, so raw() takes finished
// markup. Nothing here remembers which names are open: the caller pairs each open() with a close()
// of the same name.
class XmlWriter {
 public:
  void open(const char* name) {
    indent();
    out_ += "<";
    out_ += name;
    out_ += ">";
    out_ += eol;
    ++depth_;
  }
  void close(const char* name) {
    // Lowered before indenting, so the end tag lines up with its start tag: 写真情報 opens at one tab
    // and leaves the depth at 2, and its close first goes back to 1.
    --depth_;
    indent();
    out_ += "</";
    out_ += name;
    out_ += ">";
    out_ += eol;
  }
  void element(const char* name, const std::string& text) {
    indent();
    out_ += "<";
    out_ += name;
    out_ += ">";
    out_ += xml_escaped(text);
    out_ += "</";
    out_ += name;
    out_ += ">";
    out_ += eol;
  }
  void raw(const std::string& text) { out_ += text; }
  // Hands on what was written since the last flush.
  void flush(const std::function<void(std::string_view)>& write) {
    // The view points into the buffer that is cleared next, so `write` must use or copy the text
    // before it returns.
    write(out_);
    out_.clear();
  }

 private:
  void indent() { out_.append(static_cast<std::size_t>(depth_), '\t'); }

  std::string out_;
  int depth_ = 1;  // inside <photodata>
};

// Rebuilds the groups from the flat list. With two drawings the list runs 撮影工種区分 (-1), 付加情報 (0),
// 付加情報 (1), 撮影情報 (-1): the step from 0 to 1 closes one 付加情報 and opens the next, though the group
// name stays the same.
void write_photo(XmlWriter& xml, const DeliveryPhoto& p) {
  xml.open("写真情報");
  const PhotoXmlElement* open = nullptr;  // the last element inside a group
  const auto same_group = [](const PhotoXmlElement& a, const PhotoXmlElement& b) {
    // The string_view makes this compare the characters; == on two const char* would compare
    // addresses.
    return std::string_view(a.group) == b.group && a.drawing == b.drawing;
  };
  // Held in a local until the end, because `open` points at its items.
  const std::vector<PhotoXmlElement> elements = photo_xml_elements(p);
  for (const PhotoXmlElement& e : elements) {
    if (open && !same_group(*open, e)) {
      xml.close(open->group);
      open = nullptr;
    }
    if (!open && *e.group) xml.open(e.group);
    // An element without a group leaves `open` null, so it stands directly below 写真情報.
    if (*e.group) open = &e;
    xml.element(e.name, e.text);
  }
  if (open) xml.close(open->group);
  xml.close("写真情報");
}

}  // namespace

const std::string& photo_dtd_text() {
  static const std::string text =
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
      "<!-- PHOTO05.DTD / 2008/05 -->\r\n"
      "<!ELEMENT photodata (基礎情報, 写真情報+, ソフトメーカ用TAG*)>\r\n"
      "<!ATTLIST photodata DTD_version CDATA #FIXED \"05\">\r\n"
      "\r\n"
      "<!ELEMENT 基礎情報 (写真フォルダ名, 参考図フォルダ名?, 適用要領基準)>\r\n"
      "<!ELEMENT 写真フォルダ名 (#PCDATA)>\r\n"
      "<!ELEMENT 参考図フォルダ名 (#PCDATA)>\r\n"
      "<!ELEMENT 適用要領基準 (#PCDATA)>\r\n"
      "\r\n"
      "<!ELEMENT 写真情報 (写真ファイル情報, 撮影工種区分, 付加情報*, 撮影情報, 代表写真, 提出頻度写真, "
      "施工管理値?, 請負者説明文?)>\r\n"
      "<!ELEMENT 写真ファイル情報 (シリアル番号, 写真ファイル名, 写真ファイル日本語名?, メディア番号)>\r\n"
      "<!ELEMENT シリアル番号 (#PCDATA)>\r\n"
      "<!ELEMENT 写真ファイル名 (#PCDATA)>\r\n"
      "<!ELEMENT 写真ファイル日本語名 (#PCDATA)>\r\n"
      "<!ELEMENT メディア番号 (#PCDATA)>\r\n"
      "<!ELEMENT 撮影工種区分 (写真-大分類, 写真区分?, 工種?, 種別?, 細別?, 写真タイトル, 工種区分予備*)>\r\n"
      "<!ELEMENT 写真-大分類 (#PCDATA)>\r\n"
      "<!ELEMENT 写真区分 (#PCDATA)>\r\n"
      "<!ELEMENT 工種 (#PCDATA)>\r\n"
      "<!ELEMENT 種別 (#PCDATA)>\r\n"
      "<!ELEMENT 細別 (#PCDATA)>\r\n"
      "<!ELEMENT 写真タイトル (#PCDATA)>\r\n"
      "<!ELEMENT 工種区分予備 (#PCDATA)>\r\n"
      "<!ELEMENT 付加情報 (参考図ファイル名, 参考図ファイル日本語名?, 参考図タイトル, 付加情報予備*)>\r\n"
      "<!ELEMENT 参考図ファイル名 (#PCDATA)>\r\n"
      "<!ELEMENT 参考図ファイル日本語名 (#PCDATA)>\r\n"
      "<!ELEMENT 参考図タイトル (#PCDATA)>\r\n"
      "<!ELEMENT 付加情報予備 (#PCDATA)>\r\n"
      "<!ELEMENT 撮影情報 (撮影箇所?, 撮影年月日)>\r\n"
      "<!ELEMENT 撮影箇所 (#PCDATA)>\r\n"
      "<!ELEMENT 撮影年月日 (#PCDATA)>\r\n"
      "<!ELEMENT 代表写真 (#PCDATA)>\r\n"
      "<!ELEMENT 提出頻度写真 (#PCDATA)>\r\n"
      "<!ELEMENT 施工管理値 (#PCDATA)>\r\n"
      "<!ELEMENT 請負者説明文 (#PCDATA)>\r\n"
      "\r\n"
      "<!ELEMENT ソフトメーカ用TAG (#PCDATA)>\r\n";
  return text;
}

void write_photo_xml(const std::vector<DeliveryPhoto>& photos, const std::function<void(std::string_view)>& write,
                     bool stylesheet) {
  XmlWriter xml;
  xml.raw("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n");
  if (stylesheet)
    xml.raw("<?xml-stylesheet type=\"text/xsl\" href=\"" + std::string(photo_stylesheet_name) + "\"?>\r\n");
  xml.raw("<!DOCTYPE photodata SYSTEM \"PHOTO05.DTD\">\r\n");
  xml.raw("<photodata DTD_version=\"05\">\r\n");
  xml.open("基礎情報");
  xml.element("写真フォルダ名", std::string("PHOTO/PIC"));
  // The folder of the drawings is named once for the whole file, as soon as one photo refers to a
  // drawing; the DTD marks it optional.
  const bool drawings = std::any_of(photos.begin(), photos.end(), [](const DeliveryPhoto& p) { return !p.drawings.empty(); });
  if (drawings) xml.element("参考図フォルダ名", std::string("PHOTO/DRA"));
  xml.element("適用要領基準", std::string("土木202303-01"));
  xml.close("基礎情報");
  for (const DeliveryPhoto& photo : photos) {
    write_photo(xml, photo);
    xml.flush(write);
  }
  xml.raw("</photodata>\r\n");
  // Without photos this is the only call of `write`, and it carries the head and the end tag
  // together.
  xml.flush(write);
}

// The order of the calls below is the order in the file and has to follow the DTD's content
// models. Elements of one group must stay next to each other, or write_photo would open that group
// twice.
std::vector<PhotoXmlElement> photo_xml_elements(const DeliveryPhoto& p) {
  std::vector<PhotoXmlElement> out;
  const auto add = [&out](const char* group, const char* name, const std::string& text, int drawing = -1) {
    out.push_back({group, drawing, name, text});
  };
  const auto add_given = [&add](const char* group, const char* name, const std::optional<std::string>& text,
                                int drawing = -1) {
    // A missing value leaves the element out, while a present but empty one still writes an empty
    // element.
    if (text) add(group, name, *text, drawing);
  };
  const char* file = "写真ファイル情報";
  add(file, "シリアル番号", std::to_string(p.serial));
  add(file, "写真ファイル名", p.file_name);
  add_given(file, "写真ファイル日本語名", p.japanese_name);
  add(file, "メディア番号", std::to_string(p.media_number));
  const char* classes = "撮影工種区分";
  add(classes, "写真-大分類", p.major_class);
  add_given(classes, "写真区分", p.photo_class);
  add_given(classes, "工種", p.work_type);
  add_given(classes, "種別", p.kind);
  add_given(classes, "細別", p.detail);
  add(classes, "写真タイトル", p.title);
  for (const std::string& reserve : p.class_reserve) add(classes, "工種区分予備", reserve);
  int drawing = 0;
  for (const DrawingReference& d : p.drawings) {
    add(drawing_group_name, "参考図ファイル名", d.file_name, drawing);
    add_given(drawing_group_name, "参考図ファイル日本語名", d.japanese_name, drawing);
    add(drawing_group_name, "参考図タイトル", d.title, drawing);
    ++drawing;
  }
  const char* shot = "撮影情報";
  add_given(shot, "撮影箇所", p.place);
  add(shot, "撮影年月日", p.shoot_date);
  add("", "代表写真", p.representative ? "1" : "0");
  add("", "提出頻度写真", p.submission_frequency ? "1" : "0");
  add_given("", "施工管理値", p.management_value);
  add_given("", "請負者説明文", p.contractor_note);
  return out;
}

std::string photo_xml_text(const std::vector<DeliveryPhoto>& photos, bool stylesheet) {
  std::string text;
  write_photo_xml(photos, [&text](std::string_view part) { text += part; }, stylesheet);
  return text;
}

// Works in one pass over the input, so the & of a reference it has just written is not escaped
// again: "a<b" becomes "a&lt;b". Going byte by byte suits UTF-8, whose multi-byte characters
// contain no ASCII bytes.
std::string xml_escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}
