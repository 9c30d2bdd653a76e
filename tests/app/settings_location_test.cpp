// Where the settings file lives: beside the executable when that folder takes files, else in
// the user's configuration folder.
#include <QtGlobal>

#include <cstdlib>

#include "app/app_paths.h"
#include "app/settings_location.h"
#include "platform/path_text.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, QByteArray::fromStdString(value));
  }
  ~ScopedEnvironment() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

}  // namespace

TEST_F(WindowTest, SettingsStayBesideAWritableProgramFolder) {
  const fs::path program = dir.mkdir("ポータブル");
  EXPECT_TRUE(folder_takes_new_files(program));
  EXPECT_EQ(settings_file_location(text(program)), text(program / u8("工事写真台帳設定.txt")));
  EXPECT_TRUE(fs::is_empty(program));  // the probe is gone
}

TEST_F(WindowTest, SettingsOfAProgramInAFolderThatTakesNoFilesGoToTheUserConfiguration) {
  // Below a plain file no file can be made, whoever runs the test.
  const std::string program = text(dir.write("usr/bin") / "sub");
  EXPECT_FALSE(folder_takes_new_files(path_of_utf8(program)));

  const fs::path config = dir.path() / "config";
  {
    ScopedEnvironment xdg("XDG_CONFIG_HOME", text(config));
    EXPECT_EQ(user_settings_folder(), config / "photo-ledger");
    EXPECT_EQ(settings_file_location(program), text(config) + "/photo-ledger/工事写真台帳設定.txt");
    EXPECT_TRUE(fs::is_directory(config / "photo-ledger"));
  }
  const fs::path home = dir.mkdir("ホーム");
  ScopedEnvironment home_variable("HOME", text(home));
  for (const char* xdg_value : {"", "relative/config"}) {
    ScopedEnvironment xdg("XDG_CONFIG_HOME", xdg_value);
    EXPECT_EQ(settings_file_location(program), text(home) + "/.config/photo-ledger/工事写真台帳設定.txt");
  }
}

TEST_F(WindowTest, SettingsOfAnInstalledProgramGoToTheUserConfigurationThoughItsFolderTakesFiles) {
  const fs::path program = dir.mkdir("Program Files/photo-ledger");
  dir.write("Program Files/photo-ledger/installed.txt");
  ASSERT_TRUE(folder_takes_new_files(program));
  const fs::path config = dir.path() / "config";
  ScopedEnvironment xdg("XDG_CONFIG_HOME", text(config));
  EXPECT_EQ(settings_file_location(text(program)), text(config) + "/photo-ledger/工事写真台帳設定.txt");
}

TEST_F(WindowTest, WindowRemembersItsSettingsInTheUserConfigurationBetweenTwoStarts) {
  const std::string program = text(dir.write("usr/bin") / "sub");
  ScopedEnvironment xdg("XDG_CONFIG_HOME", text(dir.path() / "config"));
  const fs::path project = dir.mkdir("写真/現場");
  {
    MainWindow first("photo-ledger Ver.1.0", settings_file_location(program), platform);
    first.load_data();
    platform.folders.push_back(qs(text(project)));
    first.select_folder();
    first.save_data();
  }
  MainWindow second("photo-ledger Ver.1.0", settings_file_location(program), platform);
  second.load_data();
  EXPECT_EQ(second.state().current_init_dir, text(dir.path() / "写真"));
}

// The same rule in each system's own path text (on Windows "\" between names and %APPDATA% as
// the user's folder): a portable copy keeps the file beside it, an installed one (its marker
// beside it) in the user's folder.
TEST_F(WindowTest, SettingsLieBesideAPortableCopyAndInTheUsersFolderForAnInstalledOne) {
  const fs::path portable = dir.mkdir("ポータブル😀");
  EXPECT_EQ(settings_file_location(text(portable)), text(portable / u8("工事写真台帳設定.txt")));

  const fs::path installed = dir.mkdir("Program Files/photo-ledger");
  dir.write("Program Files/photo-ledger/" + std::string(installed_marker_name));
  ASSERT_TRUE(folder_takes_new_files(installed));
#ifdef _WIN32
  const char* appdata = std::getenv("APPDATA");
  ASSERT_NE(appdata, nullptr);
  EXPECT_EQ(text(user_settings_folder()), text(path_of_utf8(appdata) / "photo-ledger"));
#else
  ScopedEnvironment xdg("XDG_CONFIG_HOME", text(dir.path() / "config"));
#endif
  EXPECT_EQ(settings_file_location(text(installed)), text(user_settings_folder() / u8("工事写真台帳設定.txt")));
  EXPECT_FALSE(fs::exists(installed / u8("工事写真台帳設定.txt")));
}
