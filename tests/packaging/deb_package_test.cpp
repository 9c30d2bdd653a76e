// The .deb as a user gets it: built by CPack, unpacked with dpkg-deb, and the command run from
// the unpacked folder on a small project.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/jpeg_fixtures.h"
#include "support/pdf_info.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Makes one shell word out of any text, since std::system passes the command to a shell. A single
// quote cannot stand inside single quotes, so it closes the word, adds an escaped quote and opens
// it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct CommandResult {
  int exit_code = -1;
  std::string out;  // standard output and error together
};

// The command goes to the shell as given, so callers must quote its paths themselves. Input comes
// from /dev/null, which keeps a command from waiting for the keyboard. Each call overwrites
// command.out in the scratch folder, and an end by signal is reported as -1.
CommandResult run(const std::string& command, const fs::path& scratch) {
  const fs::path out = scratch / "command.out";
  const int status = std::system((command + " </dev/null >" + quoted(out.string()) + " 2>&1").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out)};
}

// One package for all tests: building it is the slow part.
class DebPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<TempDir>();
    const CommandResult built = run(quoted(PL_CPACK_COMMAND) + " -G DEB --config " + quoted(PL_CPACK_CONFIG) + " -B " +
                              quoted(scratch_->path().string()),
                          scratch_->path());
    ASSERT_EQ(built.exit_code, 0) << built.out;
    // Looks only at the top of the folder, where command.out lies as well, hence the test on the
    // extension.
    for (const auto& entry : fs::directory_iterator(scratch_->path()))
      if (entry.path().extension() == ".deb") deb_ = entry.path();
    ASSERT_FALSE(deb_.empty()) << built.out;
    root_ = scratch_->path() / "root";
    const CommandResult unpacked = run("dpkg-deb -x " + quoted(deb_.string()) + " " + quoted(root_.string()), scratch_->path());
    ASSERT_EQ(unpacked.exit_code, 0) << unpacked.out;
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  void SetUp() override {
    // An empty path means that the suite's setup stopped before it found a package, so there is
    // nothing to test.
    if (deb_.empty()) GTEST_SKIP() << "no package was built";
  }

  std::string field(const std::string& name) {
    // dpkg-deb ends the value with a newline, which exact comparisons must include. The exit code
    // is dropped, so a failure shows only in the text.
    return run("dpkg-deb -f " + quoted(deb_.string()) + " " + name, scratch_->path()).out;
  }

  // gtest makes a new fixture object for each test, so what the suite shares has to be static.
  static inline std::unique_ptr<TempDir> scratch_;
  static inline fs::path deb_;
  static inline fs::path root_;
};

}  // namespace

TEST_F(DebPackage, DependsOnTheLibrariesTheBinariesLinkAndRecommendsTheFont) {
  EXPECT_EQ(field("Package"), "photo-ledger\n");
  const std::string depends = field("Depends");
  // Matching by substring lets version conditions and name suffixes pass.
  for (const char* library : {"libqt6widgets6", "libcairo2", "libqpdf", "libzip", "libheif1", "libc6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " not in " << depends;
  EXPECT_NE(field("Recommends").find("fonts-ipafont-gothic"), std::string::npos);
}

TEST_F(DebPackage, InstallsBothProgramsTheMenuEntryAndTheIcon) {
  // The right-hand paths have no leading slash, because joining an absolute path would replace
  // root_ and look at the host's own files.
  EXPECT_TRUE(fs::is_regular_file(root_ / "usr/bin" / PL_GUI_NAME));
  EXPECT_TRUE(fs::is_regular_file(root_ / "usr/bin/photo-ledger-cli"));

  const std::string entry = read_file(root_ / "usr/share/applications/photo-ledger.desktop");
  // The newlines at both ends make these whole-line matches, so "Name=" cannot be found inside a
  // longer key. The header has none in front, as it may open the file.
  for (const std::string line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=工事写真台帳\n",
                                 "\nExec=" PL_GUI_NAME "\n", "\nIcon=photo-ledger\n", "\nCategories=Office;\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;

  // The window's own picture: a 32 x 32 PNG, 8-bit RGBA.
  const std::string icon = read_file(root_ / "usr/share/icons/hicolor/32x32/apps/photo-ledger.png");
  // A PNG starts with 8 signature bytes and 8 of chunk length and type; width and height follow at
  // 16 and 20, bit depth at 24 and colour type at 25. The last index read is 25, so 26 bytes are
  // needed.
  ASSERT_GE(icon.size(), 26u);
  EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The length is passed explicitly because the literal would otherwise end at its first zero
  // byte.
  EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\0\x20\0\0\0\x20", 8));
  EXPECT_EQ(icon[24], 8);
  EXPECT_EQ(icon[25], 6);
}

TEST_F(DebPackage, UnpackedCommandMakesALedger) {
  TempDir work;
  const fs::path project = work.mkdir("現場A");
  for (const char* name : {"01_基礎/a.jpg", "01_基礎/b.jpg", "02_躯体/c.jpg"})
    make_jpeg(project / u8(name), 64, 48);

  // The scratch folder is the project's parent, so command.out does not land among the project's
  // files.
  const CommandResult counted = run(quoted((root_ / "usr/bin/photo-ledger-cli").string()) + " count " + quoted(project.string()),
                          work.path());
  EXPECT_EQ(counted.exit_code, 0) << counted.out;
  EXPECT_EQ(counted.out, "総ページ数: 4 ページ (表紙ページ数: 2 ページ / 中ページ数: 2 ページ) / 総ファイル数 3 件\n\n");

  const CommandResult built = run(quoted((root_ / "usr/bin/photo-ledger-cli").string()) + " build " + quoted(project.string()),
                        work.path());
  ASSERT_EQ(built.exit_code, 0) << built.out;
  // The file name carries the project folder's name, and the PDF is written into that folder.
  const fs::path pdf = project / u8("工事写真台帳(現場A).pdf");
  ASSERT_TRUE(fs::exists(pdf)) << built.out;
  EXPECT_EQ(pdf_page_count(pdf), 4);
  EXPECT_EQ(pdf_info(pdf)["Creator"], "Made by photo-ledger Ver.1.0 ");
}
