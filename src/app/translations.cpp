#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QStringList qt_translation_folders() {
  return {QCoreApplication::applicationDirPath(), QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString install_qt_japanese(const QStringList& folders) {
  for (const QString& folder : folders) {
    // Owned by the application, so the texts stay for the whole run.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load("qtbase_ja", folder) && QCoreApplication::installTranslator(translator))
      return folder;
    delete translator;
  }
  return {};
}
