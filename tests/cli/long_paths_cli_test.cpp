// Project paths past 260 characters, with names outside code page 932: a photo in a deep folder
// is delivered and backed up, a ledger of the longest name is written beside it. (Windows takes
// such paths only in their extended form, "\\?\C:\…".)
#include <gtest/gtest.h>

#include <string>

#include "platform/path_text.h"
#include "project/project_file.h"
#include "support/delivery_fixtures.h"
#include "support/pdf_info.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string level = [] {
  std::string name;
  for (int i = 0; i < 8; ++i) name += "長い名前のフォルダ";  // 72 characters
  return name;
}();

}  // namespace

TEST(LongPathsCli, ADeepPhotoIsDeliveredAndBackedUpAndTheLongestLedgerNameIsWritten) {
  TempDir root;
  fs::path project = absolute_path(root.path()) / u8("髙橋現場") / u8("現場😀");
  for (int i = 0; i < 3; ++i) project /= u8(level);
  project /= u8("本町");
  const fs::path photo = make_delivery_photo(project / u8("01_基礎") / u8(level) / u8("深い写真.jpg"), shaded(1));
  ASSERT_GT(utf8_of(photo).size() / 3, 260u);  // characters, most of them three bytes

  const CliResult delivered = run_cli({"deliver", utf8_of(project)});
  ASSERT_EQ(delivered.exit_code, 0) << delivered.err;
  fs::path dir = project.parent_path() / u8("本町_電子納品");
  EXPECT_EQ(read_file(dir / "PHOTO" / "PIC" / "P0000001.JPG"), read_file(photo));

  const CliResult backed_up = run_cli({"backup", utf8_of(project)});
  ASSERT_EQ(backed_up.exit_code, 0) << backed_up.err;
  EXPECT_TRUE(fs::exists(project.parent_path() / u8("工事写真台帳_Backupfile_(本町).zip")));

  LabelSet labels;
  labels.title_name = std::string(243, 'T');  // "{title}(本町).pdf" is 255 bytes
  write_project_file(project / u8(project_file_name), labels, {}, false);
  const CliResult built = run_cli({"build", utf8_of(project)});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  const fs::path ledger = project / u8(labels.title_name + "(本町).pdf");
  EXPECT_EQ(utf8_of(ledger.filename()).size(), 255u);
  EXPECT_TRUE(pdf_checks_clean(ledger));

}
