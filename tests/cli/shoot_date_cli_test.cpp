// One photo, one shoot date: the ledger's footer, the renamed name and PHOTO.XML all take the
// same date from the same photo.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/local_time.h"
#include "platform/path_text.h"
#include "support/jpeg_fixtures.h"
#include "support/pdf_reading.h"
#include "support/photo_fixtures.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"

namespace fs = std::filesystem;

namespace {

// The footer's text on the album page, or "" when the slot prints none.
std::string footer_of(const fs::path& pdf) {
  for (const PdfTextBox& box : pdf_text_boxes(pdf, 1))
    if (box.text.starts_with("撮影日時：")) return box.text.substr(std::string("撮影日時：").size());
  return "";
}

std::string leaf(const XmlLeaves& leaves, const std::string& name) {
  for (const auto& [element, text] : leaves.photos.at(0))
    if (element == name) return text;
  return "";
}

}  // namespace

TEST(ShootDateEverywhere, LedgerFooterRenamedNameAndDeliveryAgree) {
  struct Case {
    const char* name;
    ExifSpec exif;
    const char* footer;  // day of the footer, "" for none
    const char* prefix;  // the fourteen digits of the new name
    const char* xml;     // 撮影年月日, "" when the delivery refuses the photo
  } cases[] = {
      {"sub_directory_only", {{}, 0, "2024:05:03 08:15:00"}, "2024/05/03", "20240503081500", "2024-05-03"},
      {"ifd0_only", {{{tag_date_time, "2024:05:03 08:15:00"}}}, "2024/05/03", "20240503081500", "2024-05-03"},
      {"both_differ", {{{tag_date_time, "2024:06:03 18:00:00"}}, 0, "2024:05:03 08:15:00"}, "2024/05/03",
       "20240503081500", "2024-05-03"},
      {"invalid_original", {{{tag_date_time, "2024:06:03 18:00:00"}}, 0, "2024:02:30 08:15:00"}, "2024/06/03",
       "20240603180000", "2024-06-03"},
      // The file time names it, nothing else does.
      {"neither", {{{tag_make, "Camera"}}}, "", "20200615123456", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path project = dir.path() / c.name;
    const fs::path photo = make_jpeg(project / "01_A/IMG_0001.jpg", 64, 48, {90, exif_app1(c.exif)});
    fs::last_write_time(photo, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(
                                   local_time_of(2020, 6, 15, 12, 34, 56))));

    CliResult r = run_cli({"build", project.string(), "--shoot-date"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(footer_of(project / (std::string("工事写真台帳(") + c.name + ").pdf")), c.footer);

    r = run_cli({"deliver", project.string()});
    const fs::path xml = dir.path() / (std::string(c.name) + "_電子納品") / "PHOTO/PHOTO.XML";
    if (*c.xml) {
      ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_EQ(leaf(read_xml_leaves(xml), "撮影年月日"), c.xml);
    } else {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_NE(r.out.find("EXIFに撮影日時(DateTimeOriginal/DateTime)がありません。"), std::string::npos) << r.out;
      EXPECT_FALSE(fs::exists(xml));
    }

    r = run_cli({"rename", project.string(), "--yes"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(project / "01_A" / (std::string(c.prefix) + "[]{}_IMG_0001.jpg"))) << r.err;
  }
}
