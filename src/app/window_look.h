#pragma once
// What the parts of the main window share: the texts of its menu entries and prompts, its
// colours, and small helpers for Qt text and labels.
#include <string>

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>

inline constexpr const char* caption_grey = "#BEBEBE";
inline constexpr const char* create_grey = "#D3D3D3";
inline constexpr const char* create_blue = "#ADD8E6";
inline constexpr const char* stop_tomato = "#FF6347";

inline constexpr const char* backup_entry = "バックアップファイルの作成";
inline constexpr const char* restore_entry = "バックアップファイルの解凍";
inline constexpr const char* rename_entry = "ファイル名に撮影日時を付加";
inline constexpr const char* delivery_entry = "電子納品データ作成…";
inline constexpr const char* quit_entry = "終了";
inline constexpr const char* layout_entry = "台帳の体裁";
inline constexpr const char* xlsx_entry = "Excelの台帳も作成する";
inline constexpr const char* work_type_prompt = "工種を選択してください";
inline constexpr const char* no_folder_prompt = "工事名称フォルダを選択してください";
inline constexpr const char* stop_caption = "集計を停止";

inline QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

inline void set_text_colour(QWidget* widget, const QString& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  widget->setPalette(palette);
}

inline void set_label_text(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}
