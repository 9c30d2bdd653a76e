// Qt's own texts in Japanese: the message boxes' buttons and the choosers.
#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/translations.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

TEST_F(WindowTest, QtsJapaneseTextsOnButtonsAndChoosers) {
  const QString qt_folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // A folder without the catalogue is passed over.
  EXPECT_EQ(install_qt_japanese({qs(text(dir.path())), qt_folder}), qt_folder);

  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
  // The letter after "&" is the keyboard shortcut and shows underlined: はい(Y), いいえ(N).
  EXPECT_EQ(text(box.button(QMessageBox::Yes)->text()), "はい(&Y)");
  EXPECT_EQ(text(box.button(QMessageBox::No)->text()), "いいえ(&N)");
  EXPECT_EQ(text(box.button(QMessageBox::Ok)->text()), "OK");

  QFileDialog chooser;
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  chooser.setFileMode(QFileDialog::Directory);
  // Qt's English: "Look in:", "Choose", "Cancel", "Directory:", "Find Directory".
  EXPECT_EQ(text(chooser.labelText(QFileDialog::LookIn)), "アドレス:");
  EXPECT_EQ(text(chooser.labelText(QFileDialog::Accept)), "選択(&C)");
  EXPECT_EQ(text(chooser.labelText(QFileDialog::Reject)), "キャンセル");
  EXPECT_EQ(text(chooser.labelText(QFileDialog::FileName)), "ディレクトリ:");
  EXPECT_EQ(text(chooser.windowTitle()), "ディレクトリの検索");
}

TEST_F(WindowTest, CatalogueBesideTheProgramComesFirstAndNoneLeavesQtsOwnTexts) {
  EXPECT_EQ(install_qt_japanese({qs(text(dir.path() / "missing"))}), "");
  const fs::path beside = dir.mkdir("program");
  fs::copy_file(text(QLibraryInfo::path(QLibraryInfo::TranslationsPath)) + "/qtbase_ja.qm", beside / "qtbase_ja.qm");
  const QString program = qs(text(beside));
  EXPECT_EQ(install_qt_japanese({program, QLibraryInfo::path(QLibraryInfo::TranslationsPath)}), program);
  EXPECT_EQ(text(QCoreApplication::translate("QPlatformTheme", "&Yes")), "はい(&Y)");
}
