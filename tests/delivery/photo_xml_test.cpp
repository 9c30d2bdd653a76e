/*
 * Checks the text of PHOTO.XML and of its DTD, both by looking at the strings and by validating
 * and reading back the written files. Photos are made by photo_in through the real folder mapping,
 * turned into text, encoded as CP932 and written under PHOTO/. The XML names its DTD by file name
 * alone, so the DTD has to lie in the same folder before dtd_validation_errors is called. Texts
 * read back that hold characters with two Unicode forms are folded on both sides before they are
 * compared.
 */
#include "delivery/photo_xml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "delivery/delivery_text.h"
#include "delivery/photo_fields.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

using Leaves = std::vector<std::pair<std::string, std::string>>;

// glibc's Shift_JIS reads 0x8160 back as U+301C where we wrote U+FF5E: compare folded.
std::string folded(const std::string& utf8) {
  // Folding replaces single code points whose UTF-8 lengths may differ, so it is done on UTF-32
  // rather than in place.
  std::u32string text = utf8_to_u32(utf8);
  for (char32_t& c : text) c = fold_to_cp932_form(c);
  return u32_to_utf8(text);
}

// Folds the texts and leaves the element names as they are. Expected and found leaves both pass
// through it, so 〜 and − match in whichever form they come back.
Leaves folded(Leaves leaves) {
  for (auto& [name, text] : leaves) text = folded(text);
  return leaves;
}

// Writes both files as the delivery does and returns PHOTO.XML's path.
fs::path write_delivery_xml(TempDir& dir, const std::vector<DeliveryPhoto>& photos) {
  const fs::path xml = dir.write(std::string("PHOTO/") + photo_xml_name, encode_cp932(photo_xml_text(photos)));
  dir.write(std::string("PHOTO/") + photo_dtd_name, encode_cp932(photo_dtd_text()));
  return xml;
}

// Pads to seven digits, as in 12 → P0000012.JPG. Even the longest int needs 17 bytes with its sign
// and the terminator, so the buffer cannot cut the name.
std::string serial_name(int serial) {
  char name[32];
  std::snprintf(name, sizeof name, "P%07d.JPG", serial);
  return name;
}

// The mapping is given folders, file name, place and class; it sees no serial or date, so those
// and the delivered name are set by hand. With no folders the title falls back to the class.
DeliveryPhoto photo_in(const std::vector<std::string>& folders, int serial) {
  DeliveryPhoto p = map_photo_fields(folders, "写真.jpg", {"本町〜1丁目", "施工状況写真"});
  p.serial = serial;
  p.file_name = serial_name(serial);
  p.shoot_date = "2024-05-01";
  return p;
}

}  // namespace

TEST(PhotoXml, EveryClassFormValidatesAgainstOurDtdAndReadsBack) {
  // Ten short forms and one written out in full. Each must be known to photo_class_of, whose
  // result is dereferenced below.
  const std::vector<std::string> forms = {"着手前", "完成",     "施工状況", "安全管理", "使用材料",
                                          "品質管理", "出来形管理", "災害",   "事故",     "その他",
                                          "品質管理写真"};
  std::vector<DeliveryPhoto> photos;
  // The size is read before the photo is added, so the serials run from 1 to 11.
  for (const std::string& form : forms) photos.push_back(photo_in({"01_基礎", form, "配筋−A", "北"}, static_cast<int>(photos.size()) + 1));
  photos.push_back(photo_in({}, static_cast<int>(photos.size()) + 1));  // only class and title
  TempDir dir;
  const fs::path xml = write_delivery_xml(dir, photos);
  EXPECT_EQ(dtd_validation_errors(xml), "");

  const XmlLeaves leaves = read_xml_leaves(xml);
  // Without drawings the optional 参考図フォルダ名 is missing from the head.
  EXPECT_EQ(leaves.head, (Leaves{{"写真フォルダ名", "PHOTO/PIC"}, {"適用要領基準", "土木202303-01"}}));
  ASSERT_EQ(leaves.photos.size(), photos.size());
  for (std::size_t i = 0; i < forms.size(); ++i) {
    // Listed in document order, as the leaves are read. The four folders give three levels,
    // because the class folder becomes 写真区分 instead of a level: 01_基礎 → 工種 基礎, then 種別 and 細別. The
    // deepest folder, 北, is the title as well. The two marks are written as "0" even when nothing
    // sets them.
    const Leaves expected = {
        {"シリアル番号", std::to_string(i + 1)},
        {"写真ファイル名", serial_name(static_cast<int>(i + 1))},
        {"写真ファイル日本語名", "写真.jpg"},
        {"メディア番号", "1"},
        {"写真-大分類", "工事"},
        {"写真区分", *photo_class_of(forms[i])},
        {"工種", "基礎"},
        {"種別", "配筋−A"},
        {"細別", "北"},
        {"写真タイトル", "北"},
        {"撮影箇所", "本町〜1丁目"},
        {"撮影年月日", "2024-05-01"},
        {"代表写真", "0"},
        {"提出頻度写真", "0"},
    };
    EXPECT_EQ(folded(leaves.photos[i]), folded(expected)) << forms[i];
  }
  // Serial 12 is the photo added after the eleven forms. With no folders the 工種, 種別 and 細別
  // elements are left out altogether, not written empty.
  EXPECT_EQ(folded(leaves.photos.back()), folded(Leaves{
                                              {"シリアル番号", "12"},
                                              {"写真ファイル名", "P0000012.JPG"},
                                              {"写真ファイル日本語名", "写真.jpg"},
                                              {"メディア番号", "1"},
                                              {"写真-大分類", "工事"},
                                              {"写真区分", "施工状況写真"},
                                              {"写真タイトル", "施工状況写真"},
                                              {"撮影箇所", "本町〜1丁目"},
                                              {"撮影年月日", "2024-05-01"},
                                              {"代表写真", "0"},
                                              {"提出頻度写真", "0"},
                                          }));
}

TEST(PhotoXml, FilesStartWithTheirShiftJisDeclarations) {
  // The declarations are plain ASCII, which CP932 encodes unchanged, so the encoded bytes can be
  // compared with ordinary literals, CRLF line ends included.
  const std::string xml = encode_cp932(photo_xml_text({photo_in({}, 1)}));
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                              "<!DOCTYPE photodata SYSTEM \"PHOTO05.DTD\">\r\n"
                              "<photodata DTD_version=\"05\">\r\n"));
  EXPECT_TRUE(encode_cp932(photo_dtd_text()).starts_with("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"));
}

TEST(PhotoXml, MarkupCharactersAreEscapedAndOptionalFieldsLeftOut) {
  // The four folders fill 工種, 種別, 細別 and the title, so each markup character lands in an element
  // of its own.
  DeliveryPhoto p = photo_in({"A&B", "<x>", "\"q\"", "it's"}, 1);
  p.place.reset();
  p.japanese_name.reset();
  TempDir dir;
  const fs::path xml = write_delivery_xml(dir, {p});
  EXPECT_EQ(dtd_validation_errors(xml), "");
  // Searched before encoding: the literals here are UTF-8 and would not match the CP932 bytes of
  // the file.
  const std::string text = photo_xml_text({p});
  EXPECT_NE(text.find("<工種>A&amp;B</工種>"), std::string::npos);
  EXPECT_NE(text.find("<種別>&lt;x&gt;</種別>"), std::string::npos);
  EXPECT_NE(text.find("<細別>&quot;q&quot;</細別>"), std::string::npos);
  EXPECT_NE(text.find("<写真タイトル>it&apos;s</写真タイトル>"), std::string::npos);
  // The bare name is searched for, so an empty element would be found too.
  EXPECT_EQ(text.find("撮影箇所"), std::string::npos);
  EXPECT_EQ(text.find("写真ファイル日本語名"), std::string::npos);
  const XmlLeaves leaves = read_xml_leaves(xml);
  // Position 6 depends on the Japanese file name being left out: serial, file name, media number,
  // 大分類, 区分 and 工種 take 0 to 5. The parser has turned the escapes back into the characters.
  EXPECT_EQ(leaves.photos.at(0).at(6), (std::pair<std::string, std::string>{"種別", "<x>"}));
}

TEST(PhotoXml, OurDtdRefusesWhatTheStandardDoesNotAllow) {
  TempDir dir;
  DeliveryPhoto p = photo_in({}, 1);
  fs::path xml = write_delivery_xml(dir, {p});
  std::string text = read_file(xml);
  // No 写真情報 at all: one or more are required.
  const auto start = text.find(encode_cp932("\t<写真情報>"));
  // With npos, substr would keep the whole document, and the second closing tag would make it
  // invalid for the wrong reason.
  ASSERT_NE(start, std::string::npos);
  // Closes the root again after the cut, so the file stays well-formed and breaks only the rule on
  // its content.
  const std::string without_photos = text.substr(0, start) + "</photodata>\r\n";
  // Written beside the DTD, so that its DOCTYPE still finds it.
  const fs::path bad = dir.write("PHOTO/BAD.XML", without_photos);
  EXPECT_NE(dtd_validation_errors(bad), "");
}

TEST(PhotoXml, OurDtdDeclaresExactlyTheStandardsElementsInItsOrder) {
  TempDir dir;
  const fs::path dtd = dir.write("PHOTO05.DTD", encode_cp932(photo_dtd_text()));
  std::vector<std::string> expected = {
      "ELEMENT photodata (基礎情報,写真情報+,ソフトメーカ用TAG*)",
      "ATTLIST photodata DTD_version CDATA #FIXED \"05\"",
      "ELEMENT 基礎情報 (写真フォルダ名,参考図フォルダ名?,適用要領基準)",
  };
  // Appends to `expected`, which is compared as one ordered list, so these calls must stay between
  // the push_backs just where they are.
  const auto pcdata = [&expected](std::initializer_list<const char*> names) {
    for (const char* name : names) expected.push_back(std::string("ELEMENT ") + name + " (#PCDATA)");
  };
  pcdata({"写真フォルダ名", "参考図フォルダ名", "適用要領基準"});
  // In these models "?" is at most one, "*" any number and "+" at least one; the commas fix the
  // order of the children.
  expected.push_back("ELEMENT 写真情報 (写真ファイル情報,撮影工種区分,付加情報*,撮影情報,代表写真,提出頻度写真,施工管理値?,請負者説明文?)");
  expected.push_back("ELEMENT 写真ファイル情報 (シリアル番号,写真ファイル名,写真ファイル日本語名?,メディア番号)");
  pcdata({"シリアル番号", "写真ファイル名", "写真ファイル日本語名", "メディア番号"});
  expected.push_back("ELEMENT 撮影工種区分 (写真-大分類,写真区分?,工種?,種別?,細別?,写真タイトル,工種区分予備*)");
  pcdata({"写真-大分類", "写真区分", "工種", "種別", "細別", "写真タイトル", "工種区分予備"});
  expected.push_back("ELEMENT 付加情報 (参考図ファイル名,参考図ファイル日本語名?,参考図タイトル,付加情報予備*)");
  pcdata({"参考図ファイル名", "参考図ファイル日本語名", "参考図タイトル", "付加情報予備"});
  expected.push_back("ELEMENT 撮影情報 (撮影箇所?,撮影年月日)");
  pcdata({"撮影箇所", "撮影年月日", "代表写真", "提出頻度写真", "施工管理値", "請負者説明文", "ソフトメーカ用TAG"});
  EXPECT_EQ(dtd_declarations(dtd), expected);
  EXPECT_TRUE(encode_cp932(photo_dtd_text())
                  .starts_with("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!-- PHOTO05.DTD / 2008/05 -->\r\n"));
}

TEST(PhotoXml, APhotoWithReferenceDrawingsIsValidAgainstOurDtd) {
  TempDir dir;
  write_delivery_xml(dir, {photo_in({"基礎工"}, 1)});  // and its DTD
  std::string text = photo_xml_text({photo_in({"基礎工"}, 1)});
  // Between them the two drawings cover the optional parts: the first has a Japanese file name and
  // no 付加情報予備, the second the other way round.
  const std::string drawings =
      "\t\t<付加情報>\r\n\t\t\t<参考図ファイル名>D0000001.JPG</参考図ファイル名>\r\n"
      "\t\t\t<参考図ファイル日本語名>配筋図.jpg</参考図ファイル日本語名>\r\n"
      "\t\t\t<参考図タイトル>配筋図</参考図タイトル>\r\n\t\t</付加情報>\r\n"
      "\t\t<付加情報>\r\n\t\t\t<参考図ファイル名>D0000002.TIF</参考図ファイル名>\r\n"
      "\t\t\t<参考図タイトル>平面図</参考図タイトル>\r\n\t\t\t<付加情報予備>A3</付加情報予備>\r\n\t\t</付加情報>\r\n";
  // The DTD allows 付加情報 only between 撮影工種区分 and 撮影情報, so the drawings go right before the latter.
  const std::size_t at = text.find("\t\t<撮影情報>");
  ASSERT_NE(at, std::string::npos);
  text.insert(at, drawings);
  // Looked up after the first insertion, so the offset fits the text as it now stands. The folder
  // name has to precede 適用要領基準.
  const std::size_t folder = text.find("\t\t<適用要領基準>");
  text.insert(folder, "\t\t<参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>\r\n");
  dir.write("PHOTO/WITH.XML", encode_cp932(text));
  EXPECT_EQ(dtd_validation_errors(dir.path() / u8("PHOTO/WITH.XML")), "");
}
