#pragma once
// The 電子納品 tab of the photo view: the fields PHOTO.XML gets for the photo in hand with their
// sources, and the editor of the "写真情報" entry of the photos it holds. A text the checks
// refuse is said under its field as it is typed and is never stored; what a field or a box
// sets is handed to the view's one writer.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QSplitter>

#include "delivery/entry_edit.h"
#include "delivery/field_sources.h"
#include "project/photo_entries.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class EntryEditor : public QSplitter {
  Q_OBJECT

 public:
  using Set = std::function<void(PhotoEntry&)>;
  // `write` sets `set` on every photo the editor holds, in one write; false when refused.
  EntryEditor(QWidget* parent, std::function<bool(const Set& set)> write);

  // The table: the photo's fields, or not_delivered_text alone when `excluded`; none.
  void show_rows(const std::vector<SourcedField>& rows, bool excluded);
  void clear_rows();
  // The photos' entries as typed (none: the editor holds nothing and is disabled), each field
  // their common value or "（複数の値）". `same_photos`: it held these photos already, and a
  // refused text stays with its reason (the checks or the main window's entries fill it anew).
  void hold(const std::vector<PhotoEntry>& typed, bool same_photos);
  // The first field holding a text the checks refuse: "its caption: the reason"; only among
  // the enabled fields when `enabled_only`.
  std::optional<std::string> refused(bool enabled_only) const;
  // The outcome of a write; `now` paints it at once (the window takes no events meanwhile).
  void say(const std::string& text, bool now = false);

 private:
  void field_left(QLineEdit* line);
  void box_clicked(QCheckBox* box);

  std::function<bool(const Set&)> write_;
  bool filling_ = false;
  QTableWidget* fields_ = nullptr;
  QGroupBox* box_ = nullptr;
  QCheckBox* excluded_ = nullptr;
  QCheckBox* representative_ = nullptr;
  QCheckBox* submission_ = nullptr;
  struct Field {
    std::string PhotoEntry::*member;
    TextRefusal refusal;
    std::string caption;
    QLabel* message;
  };
  std::map<QLineEdit*, Field> fields_of_;
  std::vector<QLineEdit*> lines_;  // in the form's order
  QLabel* save_message_ = nullptr;
};
