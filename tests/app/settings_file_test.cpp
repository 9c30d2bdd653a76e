// The settings file beside the executable: its default record, what a rewrite keeps, and
// failures that stay silent.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/project_file.h"
#include "support/file_lines.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

TEST(SettingsFile, DefaultRecordTextForm) {
  // The whole text is compared, so key order, the indent of four spaces and the line ends count as
  // well as the values.
  EXPECT_EQ(json_file_text(default_app_state()), file_lines({
                                                          "{",
                                                          "    \"current_init_dir\": \"\",",
                                                          "    \"sekousya_entry\": \"\",",
                                                          "    \"shoot_date_check\": \"\"",
                                                          "}",
                                                      }));
}

TEST(SettingsFile, ExtraKeysAndTheirOrderSurviveARewrite) {
  TempDir dir;
  // "z" stands first and "extra" in the middle, so a rewrite that sorted the keys or moved unknown
  // ones to the end would show.
  const fs::path path = dir.write(settings_file_name, R"({"z": 1.5, "current_init_dir": "C:/現場",
    "extra": [1, "二"], "sekousya_entry": "山田"})");
  std::optional<ordered_json> state = read_settings_file(path);
  // Stops the test here when nothing was read, since the lines below dereference the optional.
  ASSERT_TRUE(state.has_value());
  (*state)["sekousya_entry"] = "鈴木";
  (*state)["shoot_date_check"] = false;  // missing before: goes to the end
  write_settings_file(path, *state);
  EXPECT_EQ(read_file(path), file_lines({
                                      "{",
                                      "    \"z\": 1.5,",
                                      "    \"current_init_dir\": \"C:/現場\",",
                                      "    \"extra\": [",
                                      "        1,",
                                      "        \"二\"",
                                      "    ],",
                                      "    \"sekousya_entry\": \"鈴木\",",
                                      "    \"shoot_date_check\": false",
                                      "}",
                                  }));
}

TEST(SettingsFile, AnyUnusableFileReadsAsNothing) {
  TempDir dir;
  EXPECT_FALSE(read_settings_file(dir.path() / "missing.txt").has_value());
  // In turn: an empty object behind a UTF-8 byte order mark, an array, an object cut short, and
  // null. The array and null are valid JSON, so parsing alone is not enough: the top level has to
  // be an object.
  for (const char* content : {"\xEF\xBB\xBF{}", "[1, 2]", "{", "null"})
    EXPECT_FALSE(read_settings_file(dir.write("s.txt", content)).has_value()) << content;
  // An object without any of the default keys still counts as a record, so callers cannot rely on
  // a key being there.
  EXPECT_TRUE(read_settings_file(dir.write("s.txt", "{}")).has_value());
}

TEST(SettingsFile, FailedWriteIsSilent) {
  TempDir dir;
  // Tests run as root, where permissions do not stop a write: a parent that is a regular file does.
  const fs::path blocker = dir.write("not_a_folder", "x");
  // The path leads through a regular file, so nothing can be created there, whoever runs the test.
  EXPECT_NO_THROW(write_settings_file(blocker / u8(settings_file_name), default_app_state()));
}
