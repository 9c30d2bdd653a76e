#include "delivery/photo_xml.h"

#include <algorithm>
#include <optional>

namespace {

// Windows programs read these files; they get Windows line ends.
constexpr const char* eol = "\r\n";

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
  void element(const char* name, const std::optional<std::string>& text) {
    if (text) element(name, *text);
  }
  void raw(const std::string& text) { out_ += text; }
  // Hands on what was written since the last flush.
  void flush(const std::function<void(std::string_view)>& write) {
    write(out_);
    out_.clear();
  }

 private:
  void indent() { out_.append(static_cast<std::size_t>(depth_), '\t'); }

  std::string out_;
  int depth_ = 1;  // inside <photodata>
};

void write_photo(XmlWriter& xml, const DeliveryPhoto& p) {
  xml.open("写真情報");
  xml.open("写真ファイル情報");
  xml.element("シリアル番号", std::to_string(p.serial));
  xml.element("写真ファイル名", p.file_name);
  xml.element("写真ファイル日本語名", p.japanese_name);
  xml.element("メディア番号", std::to_string(p.media_number));
  xml.close("写真ファイル情報");
  xml.open("撮影工種区分");
  xml.element("写真-大分類", p.major_class);
  xml.element("写真区分", p.photo_class);
  xml.element("工種", p.work_type);
  xml.element("種別", p.kind);
  xml.element("細別", p.detail);
  xml.element("写真タイトル", p.title);
  for (const std::string& reserve : p.class_reserve) xml.element("工種区分予備", reserve);
  xml.close("撮影工種区分");
  for (const DrawingReference& drawing : p.drawings) {
    xml.open("付加情報");
    xml.element("参考図ファイル名", drawing.file_name);
    xml.element("参考図ファイル日本語名", drawing.japanese_name);
    xml.element("参考図タイトル", drawing.title);
    xml.close("付加情報");
  }
  xml.open("撮影情報");
  xml.element("撮影箇所", p.place);
  xml.element("撮影年月日", p.shoot_date);
  xml.close("撮影情報");
  xml.element("代表写真", std::string(p.representative ? "1" : "0"));
  xml.element("提出頻度写真", std::string(p.submission_frequency ? "1" : "0"));
  xml.element("施工管理値", p.management_value);
  xml.element("請負者説明文", p.contractor_note);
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
  const bool drawings = std::any_of(photos.begin(), photos.end(), [](const DeliveryPhoto& p) { return !p.drawings.empty(); });
  if (drawings) xml.element("参考図フォルダ名", std::string("PHOTO/DRA"));
  xml.element("適用要領基準", std::string("土木202303-01"));
  xml.close("基礎情報");
  for (const DeliveryPhoto& photo : photos) {
    write_photo(xml, photo);
    xml.flush(write);
  }
  xml.raw("</photodata>\r\n");
  xml.flush(write);
}

std::string photo_xml_text(const std::vector<DeliveryPhoto>& photos, bool stylesheet) {
  std::string text;
  write_photo_xml(photos, [&text](std::string_view part) { text += part; }, stylesheet);
  return text;
}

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
