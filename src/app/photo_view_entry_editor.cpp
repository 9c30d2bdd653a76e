/*
 * Builds a splitter with a read-only table above a scrolling form, and turns edits in the form
 * into setters passed to write_. hold fills the form from the photos' entries and reduces
 * differing values to one mixed display. A line is checked as it is typed but handed over only
 * when it is left; a box is handed over as soon as it is clicked. filling_ keeps signals raised
 * while hold runs from becoming writes.
 */
#include "app/photo_view_entry_editor.h"

#include <algorithm>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>

#include "app/photo_view_fields.h"
#include "app/window_look.h"
#include "ledger/memo_text.h"

namespace {

// What a field shows where the held photos hold different values.
constexpr const char* mixed_values_text = "（複数の値）";

std::string s(const QString& text) { return text.toStdString(); }

}  // namespace

EntryEditor::EntryEditor(QWidget* parent, std::function<bool(const Set& set)> write)
    : QSplitter(Qt::Vertical, parent), write_(std::move(write)) {
  // The table and the editor share the tab; the editor scrolls in a low window.
  setObjectName("photo_fields_split");
  setChildrenCollapsible(false);
  fields_ = new QTableWidget(0, 3, this);
  fields_->setObjectName("photo_fields");
  fields_->setHorizontalHeaderLabels({"項目", "値", "出典"});
  fields_->horizontalHeader()->setStretchLastSection(true);
  fields_->verticalHeader()->hide();
  fields_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fields_->setWordWrap(true);
  addWidget(fields_);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  box_ = new QGroupBox(photo_entries_key, scroll);
  box_->setObjectName("photo_entry");
  auto* form = new QFormLayout(box_);
  const auto check = [&](const char* name, const char* text) {
    auto* box = new QCheckBox(text, box_);
    box->setObjectName(name);
    connect(box, &QCheckBox::clicked, this, [this, box] { box_clicked(box); });
    form->addRow(box);
    return box;
  };
  excluded_ = check("photo_excluded", "除外");
  representative_ = check("photo_representative", "代表写真");
  submission_ = check("photo_submission", "提出頻度写真");
  // Enters each line in both containers: hold fills through fields_of_, while refused walks lines_
  // and looks each one up with at(), which throws for a line not entered. The handlers copy their
  // pointers because these locals end with the constructor.
  const auto field = [&](const char* name, const char* caption, std::string PhotoEntry::*member,
                         TextRefusal refusal = text_refusal) {
    auto* line = new QLineEdit(box_);
    line->setObjectName(name);
    auto* message = new QLabel(box_);
    message->setObjectName(QString(name) + "_message");
    set_text_colour(message, "#D32F2F");
    message->hide();
    fields_of_[line] = {member, refusal, caption, message};
    lines_.push_back(line);
    connect(line, &QLineEdit::textEdited, this, [line, message, refusal] {
      const std::optional<std::string> reason = refusal(s(line->text()));
      message->setText(reason ? q(*reason) : QString());
      message->setVisible(reason.has_value());
    });
    // Return and loss of focus both raise this signal; the modified flag, cleared by a successful
    // write, keeps the second from writing again.
    connect(line, &QLineEdit::editingFinished, this, [this, line] { field_left(line); });
    form->addRow(caption, line);
    form->addRow("", message);
  };
  field("photo_major_class", "写真-大分類", &PhotoEntry::major_class, major_class_refusal);
  field("photo_class", "写真区分", &PhotoEntry::photo_class, photo_class_refusal);
  field("photo_work_type", "工種", &PhotoEntry::work_type);
  field("photo_title", "写真タイトル", &PhotoEntry::title);
  field("photo_place", "撮影箇所", &PhotoEntry::place);
  field("photo_note", "請負者説明文", &PhotoEntry::contractor_note);
  field("photo_management", "施工管理値", &PhotoEntry::management_value);
  // The ledger's own: checked only for what the memo box cannot draw, never delivered.
  field("photo_ledger_note", "台帳記事", &PhotoEntry::ledger_note, ledger_note_refusal);
  save_message_ = new QLabel(box_);
  save_message_->setObjectName("photo_save_message");
  set_text_colour(save_message_, "#D32F2F");
  form->addRow(save_message_);
  save_message_->setWordWrap(true);
  scroll->setWidget(box_);
  addWidget(scroll);
  setStretchFactor(0, 1);
  setStretchFactor(1, 1);
}

void EntryEditor::show_rows(const std::vector<SourcedField>& rows, bool excluded) {
  show_delivered_rows(*fields_, rows, excluded);
}

void EntryEditor::clear_rows() { fields_->setRowCount(0); }

// The order matters: refused texts are saved first, every line is then overwritten, and the saved
// texts are put back last. filling_ covers it all because disabling a line that has the focus can
// raise editingFinished.
void EntryEditor::hold(const std::vector<PhotoEntry>& typed, bool same_photos) {
  filling_ = true;
  std::map<QLineEdit*, QString> kept;
  if (same_photos)
    for (auto& [line, field] : fields_of_)
      if (field.refusal(s(line->text()))) kept[line] = line->text();
  for (auto& [line, field] : fields_of_)
    if (!kept.contains(line)) field.message->hide();
  const bool any = !typed.empty();
  for (QWidget* w : std::initializer_list<QWidget*>{excluded_, representative_, submission_}) w->setEnabled(any);
  for (QLineEdit* line : lines_) line->setEnabled(any);
  box_->setTitle(typed.size() > 1 ? q(std::string(photo_entries_key) + "（" + std::to_string(typed.size()) + "枚）")
                                  : QString(photo_entries_key));
  const auto common = [&typed](const auto& value_of) {
    return std::all_of(typed.begin(), typed.end(), [&](const PhotoEntry& e) { return value_of(e) == value_of(typed[0]); });
  };
  // A box is tristate only while the entries differ: true and false show partly checked, true and
  // true a plain checked box. With no entries it is plain and unchecked.
  const auto show_box = [&](QCheckBox* box, const auto& value_of) {
    const bool same = typed.empty() || common(value_of);
    box->setTristate(!same);
    if (same) box->setChecked(!typed.empty() && value_of(typed[0]));
    else box->setCheckState(Qt::PartiallyChecked);
  };
  show_box(excluded_, [](const PhotoEntry& e) { return e.excluded; });
  // An unset value counts as false, so one entry unset and another false show unchecked, not
  // mixed.
  show_box(representative_, [](const PhotoEntry& e) { return e.representative.value_or(false); });
  show_box(submission_, [](const PhotoEntry& e) { return e.submission_frequency.value_or(false); });
  for (const auto& [line, field] : fields_of_) {
    const auto value_of = [member = field.member](const PhotoEntry& e) { return e.*member; };
    // Values A and B leave the line empty with the mixed text as placeholder; A and A show A. A
    // placeholder is not part of text(), so it can't be written back as a value.
    const bool same = typed.empty() || common(value_of);
    line->setText(same && !typed.empty() ? q(value_of(typed[0])) : QString());
    line->setPlaceholderText(same ? QString() : QString(mixed_values_text));
  }
  // setText clears the modified flag and raises no textEdited, so a text put back is not offered
  // to write_ again until it is edited, and its message stays as it was.
  for (const auto& [line, text] : kept) line->setText(text);
  filling_ = false;
}

// Runs the refusals anew on the present texts instead of reading the labels. It walks lines_
// because the map is ordered by pointer and would not give the topmost field first.
std::optional<std::string> EntryEditor::refused(bool enabled_only) const {
  for (QLineEdit* line : lines_) {
    if (enabled_only && !line->isEnabled()) continue;
    const Field& field = fields_of_.at(line);
    if (const std::optional<std::string> reason = field.refusal(s(line->text())))
      return field.caption + ": " + *reason;
  }
  return std::nullopt;
}

void EntryEditor::say(const std::string& text, bool now) {
  save_message_->setText(q(text));
  if (now) save_message_->repaint();
}

// The setter holds copies of the text and member, so it does not depend on the line while write_
// runs. After a false result the line stays modified, so leaving it again can retry.
void EntryEditor::field_left(QLineEdit* line) {
  // Left untouched, a field sets nothing: "（複数の値）" stays as the photos hold it.
  if (filling_ || !line->isModified()) return;
  const std::string text = s(line->text());
  const auto member = fields_of_.at(line).member;
  if (write_([member, text](PhotoEntry& e) { e.*member = text; })) line->setModified(false);
}

void EntryEditor::box_clicked(QCheckBox* box) {
  if (filling_) return;
  box->setTristate(false);  // a mixed box clicked sets every photo
  // Qt steps a tristate box from partly checked to checked, so clicking a mixed box gives true
  // here, while clicking a plain checked box gives false.
  const bool on = box->checkState() != Qt::Unchecked;
  box->setChecked(on);
  if (box == excluded_) write_([on](PhotoEntry& e) { e.excluded = on; });
  else if (box == representative_) write_([on](PhotoEntry& e) { e.representative = on; });
  else write_([on](PhotoEntry& e) { e.submission_frequency = on; });
}
