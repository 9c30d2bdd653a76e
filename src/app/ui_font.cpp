/*
 * Finds one font family that covers Japanese and makes it the application's font.
 * use_japanese_ui_font asks japanese_ui_font_family for a name and touches the font only when one
 * came back, so an empty string means "keep the toolkit's font" throughout. Qt's font calls here
 * need the QApplication to exist first.
 */
#include "app/ui_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

QString japanese_ui_font_family() {
#ifdef _WIN32
  for (const char* family : {"Yu Gothic UI", "Meiryo UI"})
    if (QFontDatabase::hasFamily(family)) return family;
  return {};
#else
  // The family fontconfig gives Japanese sans-serif text: the desktop's own choice.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  if (pattern == nullptr) return {};
  // Both substitutions must precede FcFontMatch: they apply the configuration's rules and fill in
  // the defaults the matching relies on.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  QString family;
  FcChar8* name = nullptr;
  FcLangSet* languages = nullptr;
  // fontconfig always answers; a font without Japanese would only bring the mixing back.
  if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
      FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
      FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual)
    family = QString::fromUtf8(reinterpret_cast<const char*>(name));
  // name and languages point into match, so the family is copied into the QString before this
  // frees them.
  FcPatternDestroy(match);
  return family;
#endif
}

QString use_japanese_ui_font() {
  const QString family = japanese_ui_font_family();
  if (family.isEmpty()) return {};
  QFont font = QApplication::font();
  font.setFamilies({family});
  QApplication::setFont(font);
  return family;
}
