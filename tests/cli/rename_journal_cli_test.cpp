// "rename" and the project file's entries as one: killed at any step, the next writer leaves
// every entry naming an existing photo with its own values; a project file that cannot be
// written, or whose lock cannot be taken, keeps every photo's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_cli.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Three photos with an entry each (the file's times give their dates) and one left-over entry.
struct EntryProject {
  TempDir root;
  fs::path project = root.path() / u8("現場");
  fs::path file = project / u8("工事写真台帳情報.txt");
  std::map<std::string, std::string> titles{
      {"01_基礎/a.jpg", "題A"}, {"01_基礎/b.jpg", "題B"}, {"02_躯体/c.jpg", "題C"}, {"01_基礎/消えた.jpg", "残す"}};

  EntryProject() {
    nlohmann::ordered_json object;
    for (const auto& [path, title] : titles) {
      if (path != "01_基礎/消えた.jpg") root.write("現場/" + path, "photo " + path);
      object["写真情報"][path] = {{"写真タイトル", title}};
    }
    root.write("現場/工事写真台帳情報.txt", object.dump());
  }
  // Entry path -> title, as the project file now holds them.
  std::map<std::string, std::string> entries() const {
    std::map<std::string, std::string> found;
    const nlohmann::json object = nlohmann::json::parse(read_file(file));
    for (const auto& [path, value] : object["写真情報"].items())
      found[path] = value["写真タイトル"].get<std::string>();
    return found;
  }
  // Each entry with its photo's content, the left-over one as itself.
  std::map<std::string, std::string> titles_by_content() const {
    std::map<std::string, std::string> found;
    for (const auto& [path, title] : entries()) {
      const fs::path photo = project / u8(path);
      found[fs::exists(photo) ? read_file(photo) : "missing " + path] = title;
    }
    return found;
  }
  std::map<std::string, std::string> original_titles_by_content() const {
    std::map<std::string, std::string> found;
    for (const auto& [path, title] : titles)
      found[path == "01_基礎/消えた.jpg" ? "missing " + path : "photo " + path] = title;
    return found;
  }
};

}  // namespace

TEST(RenameJournal, AKillAtAnyStepIsPutRightByTheNextWriter) {
  for (const char* step : {"rename-before-journal", "rename-after-journal", "rename-after-rename",
                           "rename-after-renames", "rename-before-journal-removal"}) {
    EntryProject p;
    {
      const ScopedEnv at("PHOTO_LEDGER_TEST_KILL_AT", step);
      EXPECT_EQ(run_cli({"rename", p.project.string(), "--yes"}).exit_code, 137) << step;
    }
    const CliResult count = run_cli({"count", p.project.string()});
    EXPECT_EQ(count.exit_code, 0) << step << ": " << count.err;
    EXPECT_EQ(p.titles_by_content(), p.original_titles_by_content()) << step;
    EXPECT_FALSE(fs::exists(p.project / u8(".工事写真台帳情報.rename"))) << step;

    // The next rename finishes the work, and the entries follow.
    EXPECT_EQ(run_cli({"rename", p.project.string(), "--yes"}).exit_code, 0) << step;
    EXPECT_EQ(p.titles_by_content(), p.original_titles_by_content()) << step;
    EXPECT_FALSE(fs::exists(p.project / u8("01_基礎/a.jpg"))) << step;
  }
}

TEST(RenameJournal, AProjectFileThatCannotBeWrittenOrLockedKeepsEveryName) {
  const struct {
    const char* name;
    const char* env;
    const char* reason;
  } cases[] = {
      {"unwritable", "PHOTO_LEDGER_TEST_PROJECT_FILE_UNWRITABLE", "アクセス権がありません（Permission denied）"},
      {"lock taken by a folder", nullptr, "ロックファイルを作成できません: "},
  };
  for (const auto& c : cases) {
    EntryProject p;
    const std::string before = read_file(p.file);
    if (c.env == nullptr) fs::create_directory(p.project / u8(".工事写真台帳情報.lock"));
    CliResult r;
    {
      const ScopedEnv env(c.env != nullptr ? c.env : "PHOTO_LEDGER_TEST_UNUSED", "1");
      r = run_cli({"rename", p.project.string(), "--yes"});
    }
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_NE(r.err.find("工事写真台帳情報.txt に書き込めないため、ファイル名を変更しませんでした: " + std::string(c.reason)),
              std::string::npos)
        << c.name << ": " << r.err;
    EXPECT_EQ(names_in(p.project / u8("01_基礎")), (std::vector<std::string>{"a.jpg", "b.jpg"})) << c.name;
    EXPECT_EQ(names_in(p.project / u8("02_躯体")), std::vector<std::string>{"c.jpg"}) << c.name;
    EXPECT_EQ(read_file(p.file), before) << c.name;
    EXPECT_FALSE(fs::exists(p.project / u8(".工事写真台帳情報.rename"))) << c.name;
  }
}
