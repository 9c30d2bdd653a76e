// The system's failures in the user's words.
#include "platform/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/plain_entry.h"
#include "support/japanese_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Checks the Japanese reasons given for system errors, which carry the system's own message in
// full-width parentheses. Plain errno values come first, then error codes from a real failed
// rename and, on Windows, native codes. The last test covers the helper that the first relies on
// to prove that no English stands outside the parentheses.
TEST(SystemReason, EveryErrnoHasAJapaneseReason) {
  struct Case {
    int value;
    const char* reason;
  } cases[] = {
      {EACCES, "アクセス権がありません"}, {EPERM, "アクセス権がありません"},
      {ENOENT, "見つかりません"},         {ENOSPC, "空き容量が足りません"},
      {EROFS, "読み取り専用です"},        {EIO, "読み書きできません"},
      {ENAMETOOLONG, "名前が長すぎます"}, {EISDIR, "ファイルを操作できません"},
      {ENOTDIR, "ファイルを操作できません"}, {EEXIST, "ファイルを操作できません"},
      {EBUSY, "ファイルを操作できません"}, {EXDEV, "ファイルを操作できません"},
      {0, "ファイルを操作できません"},
  };
  // Values without a wording of their own, 0 included, share the general reason that the file
  // cannot be operated on.
  for (const Case& c : cases) {
    EXPECT_EQ(errno_reason(c.value), c.reason) << c.value;
    const std::string with_detail = system_reason(c.value);
    EXPECT_EQ(with_detail, std::string(c.reason) + "（" + std::generic_category().message(c.value) + "）");
    EXPECT_EQ(english_outside_parentheses(with_detail), "") << with_detail;
  }
}

TEST(SystemReason, ErrorCodesOfTheFileSystemReadThroughTheirErrnoValue) {
  std::error_code ec;
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "nonexistent-folder";
  // The folder is not expected to exist, so the rename fails and yields a code just as the system
  // reports it.
  rename_entry(missing / "a", missing / "b", ec);
  ASSERT_TRUE(ec);
  EXPECT_EQ(system_reason(ec), "見つかりません（" + ec.message() + "）");
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(system_reason(std::make_error_code(std::errc::read_only_file_system)).rfind("読み取り専用です（", 0), 0u);
#ifdef _WIN32
  // The system's own codes, as the calls of Windows give them.
  struct Case {
    int value;
    const char* reason;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "見つかりません"},       {ERROR_PATH_NOT_FOUND, "見つかりません"},
      {ERROR_ACCESS_DENIED, "アクセス権がありません"}, {ERROR_DISK_FULL, "空き容量が足りません"},
      {ERROR_HANDLE_DISK_FULL, "空き容量が足りません"}, {ERROR_FILENAME_EXCED_RANGE, "名前が長すぎます"},
      {ERROR_WRITE_PROTECT, "読み取り専用です"},       {ERROR_SHARING_VIOLATION, "ファイルを操作できません"},
  };
  for (const Case& c : cases) {
    // The category decides what the number means: ERROR_ACCESS_DENIED is 5, and 5 as an errno is
    // EIO, which would give the read-write reason instead of the access one.
    const std::error_code code(c.value, std::system_category());
    EXPECT_EQ(system_reason(code), std::string(c.reason) + "（" + code.message() + "）") << c.value;
  }
#endif
}

TEST(JapaneseText, EnglishIsFoundOnlyOutsideParentheses) {
  EXPECT_EQ(english_outside_parentheses("名前が長すぎます（File name too long）"), "");
  EXPECT_EQ(english_outside_parentheses("JPEGのデータが壊れています (bad data)"), "");
  // The capital P is left out of the result; capitals alone do not count as English, so "JPEG" and
  // "JSON" may stand in a message.
  EXPECT_EQ(english_outside_parentheses("エラー: Permission denied"), "ermission");
  EXPECT_EQ(english_outside_parentheses("JSONとして読めません: parse error"), "parse");
}
