// The ledger's Excel workbook as the command line writes it, read back against the PDF of the
// same run (tests/cli/workbook_check.py: openpyxl, poppler, and LibreOffice printing it).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/jpeg_fixtures.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string checker = std::string(PL_TESTS_DIR) + "/cli/workbook_check.py";
const fs::path pdf_name = u8("工事写真台帳(道路改良工事).pdf");
const fs::path xlsx_name = u8("工事写真台帳(道路改良工事).xlsx");

// The command's exit status and what it printed.
std::pair<int, std::string> shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, ""};
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

fs::path sample_project(const TempDir& tmp) {
  const fs::path project = tmp.path() / u8("道路改良工事");
  const auto [made, out] = shell("'" PL_SCRIPTS_DIR "/sample_project.sh' " + quoted(project));
  EXPECT_EQ(made, 0) << out;
  return project;
}

// The check's files and LibreOffice's profile and home, one folder a layout under the build tree.
fs::path check_folder(const std::string& layout) {
  return fs::path(PL_TESTS_BUILD_DIR) / "workbook-check" / u8(layout);
}

class WorkbookLayout : public testing::TestWithParam<const char*> {};

}  // namespace

// Every layout: the sheets, every page's texts and photos as the PDF has them, and LibreOffice
// printing each page as the PDF's.
TEST_P(WorkbookLayout, PrintsPageForPageAsThePdf) {
  TempDir tmp;
  const fs::path project = sample_project(tmp);
  const CliResult built = run_cli({"build", project.string(), "--pdf", "--xlsx", "--shoot-date", "--layout", GetParam()});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  EXPECT_NE(built.out.find("Excel: " + (project / xlsx_name).string()), std::string::npos) << built.out;
  EXPECT_NE(built.out.find("作成したPDFファイルを圧縮しました"), std::string::npos) << built.out;

  const auto [checked, report] =
      shell("/usr/bin/python3 '" + checker + "' " + quoted(project / xlsx_name) + " " + quoted(project / pdf_name) +
            " --sheets 準備工 基礎工 舗装工 付帯工 '（工事名称フォルダ直下）' --libreoffice --work " +
            quoted(check_folder(GetParam())));
  EXPECT_EQ(checked, 0) << report;
}

INSTANTIATE_TEST_SUITE_P(Layouts, WorkbookLayout, testing::Values("A4縦 3枚", "A4縦 2枚", "A4縦 6枚", "A4横 2枚"));

TEST(WorkbookCli, XlsxAloneWritesNoPdfAndLeavesNoTemporaryFile) {
  TempDir tmp;
  const fs::path project = sample_project(tmp);
  const CliResult built = run_cli({"build", project.string(), "--xlsx"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  EXPECT_TRUE(fs::exists(project / xlsx_name));
  EXPECT_FALSE(fs::exists(project / pdf_name));
  EXPECT_EQ(built.out.find("圧縮"), std::string::npos) << built.out;
  EXPECT_NE(built.out.find("総ファイル数: 9 件\n\nExcel: "), std::string::npos) << built.out;
  for (const std::string& name : names_in(project)) EXPECT_EQ(name.find(".photo-ledger-"), std::string::npos) << name;
}

// A workbook is written whole or not at all: a photo that cannot be read fails the run, and the
// workbook of the run before stays as it was.
TEST(WorkbookCli, FailedRunKeepsTheEarlierWorkbook) {
  TempDir tmp;
  const fs::path project = sample_project(tmp);
  ASSERT_EQ(run_cli({"build", project.string(), "--xlsx"}).exit_code, 0);
  const std::string before = read_file(project / xlsx_name);
  tmp.write(u8("道路改良工事/04_付帯工/zz_壊れた写真.jpg").string(), "not a JPEG");
  const CliResult failed = run_cli({"build", project.string(), "--xlsx"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(read_file(project / xlsx_name), before);
  for (const std::string& name : names_in(project)) EXPECT_EQ(name.find(".photo-ledger-"), std::string::npos) << name;
}

// Memory stays flat in the number of photos with the workbook beside the PDF. Camera-sized
// photos of one size: a worker keeps a scaler for every size it has met, and small photos
// prepared faster than the pages take them fill the read-ahead only in a longer run; both are
// bounded, and neither is the workbook's.
TEST(WorkbookCli, PeakMemoryOfAThousandPhotosIsThatOfAHundred) {
  TempDir tmp;
  const fs::path photos = tmp.path() / "photos";
  fs::create_directories(photos);
  for (int i = 0; i < 4; ++i) make_jpeg(photos / ("p" + std::to_string(i) + ".jpg"), 3000, 2250, {90 - i, ""});
  const auto peak_kb = [&](int count) {
    const fs::path project = tmp.path() / u8("容量工事" + std::to_string(count));
    fs::create_directories(project / u8("01_基礎"));
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "%05d.jpg", i);
      fs::create_hard_link(photos / ("p" + std::to_string(i % 4) + ".jpg"), project / u8("01_基礎") / name);
    }
    const fs::path measured = tmp.path() / ("peak" + std::to_string(count));
    const auto [status, out] = shell("/usr/bin/time -o " + quoted(measured) + " -f %M '" PL_CLI_PATH "' build " +
                                     quoted(project) + " --pdf --xlsx");
    EXPECT_EQ(status, 0) << out;
    return std::stol("0" + read_file(measured));
  };
  const long hundred = peak_kb(100), thousand = peak_kb(1000);
  ASSERT_GT(hundred, 0);
  EXPECT_LE(static_cast<double>(thousand), 1.1 * static_cast<double>(hundred))
      << "100 photos: " << hundred << " kB, 1000 photos: " << thousand << " kB";
}
