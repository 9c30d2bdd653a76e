// The photo view's editing of the "写真情報" entries: the editor for one photo or several, the
// thumbnails' menu, and 元に戻す / やり直し. Every edit is one write through the project file's
// one writer, however many photos it sets.
#include <algorithm>
#include <filesystem>
#include <set>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/photo_view.h"
#include "app/photo_view_entry_editor.h"
#include "app/photo_view_fields.h"
#include "app/photo_view_thumbnail_pane.h"
#include "app/platform.h"
#include "app/window_look.h"
#include "delivery/delivered_photo.h"
#include "delivery/entry_edit.h"
#include "platform/path_text.h"
#include "project/photo_entry_changes.h"
#include "project/project_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* undo_refused_text =
    "この編集のあとで写真情報が変わっているため（名前の変更やコマンドラインなど）、元に戻しませんでした。";
constexpr const char* redo_refused_text =
    "写真情報が変わっているため（名前の変更やコマンドラインなど）、やり直しませんでした。";

// The sum is brought into 0 to 359 whatever its sign: 270 + 90 = 360 gives 0, and 0 - 90 gives
// -90, then 270, then 270. The inner remainder may be negative in C++, which is why 360 is added
// before the second one.
int turned(int turn, int degrees) { return ((turn + degrees) % 360 + 360) % 360; }

}  // namespace

void PhotoView::build_edit_menu(QVBoxLayout& column) {
  auto* bar = new QMenuBar(this);
  QMenu* edit = bar->addMenu("編集");
  edit->setObjectName("photo_edit_menu");
  QAction* undo = edit->addAction("元に戻す");
  undo->setObjectName("photo_undo");
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QAction* redo = edit->addAction("やり直し");
  redo->setObjectName("photo_redo");
  redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  for (QAction* action : {undo, redo}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  connect(undo, &QAction::triggered, this, [this] { undo_edit(); });
  connect(redo, &QAction::triggered, this, [this] { redo_edit(); });
  connect(edit, &QMenu::aboutToShow, this, [this, undo, redo] {
    undo->setEnabled(history_.to_undo() != nullptr);
    redo->setEnabled(history_.to_redo() != nullptr);
  });
  column.setMenuBar(bar);
}

// The list's own selection comes first, and the photo in hand stands in when nothing is selected
// there. The result is empty only when there is neither, so callers check for that before they
// edit.
std::vector<int> PhotoView::selection() const {
  std::vector<int> photos = thumbs_->selection();
  if (photos.empty() && current_photo_ >= 0) photos.push_back(current_photo_);
  return photos;
}

std::vector<std::string> PhotoView::selected_photos() const {
  std::vector<std::string> relative;
  for (int photo : selection()) relative.push_back(model_.photos[static_cast<std::size_t>(photo)].relative);
  return relative;
}

void PhotoView::selection_changed() {
  // fill_entry_editor raises the flag while it works, so a selection signal arriving meanwhile
  // does not start a second filling. With no photo in hand show_photo has already emptied the
  // editor.
  if (filling_editor_ || current_photo_ < 0) return;
  // One photo's editor waits for its blackboard; several are read from what the checks kept.
  if (selection().size() > 1 || board_photo_ == current_photo_) fill_entry_editor(current_photo_);
}

// The result points into entries_ and board_ instead of copying them, so use it up before either
// is assigned anew, as entries_written and blackboard_read do. The photo's components must hold at
// least the file name: "A", "B", "x.jpg" becomes the folders "A" and "B" and the file name
// "x.jpg".
FieldInputs PhotoView::inputs_of(int photo) const {
  const ViewPhoto& shown = model_.photos[static_cast<std::size_t>(photo)];
  FieldInputs inputs;
  inputs.folders = shown.record.components;
  inputs.file_name = inputs.folders.back();
  inputs.folders.pop_back();
  // Only the settled data is wanted here; what settling reports is dropped with this local.
  Findings reported_by_the_checks;
  inputs.project = settled_project_data(project_data_, reported_by_the_checks);
  // board_ may still belong to the photo chosen before, so it counts only when board_photo_ names
  // this one; otherwise the fields would take another photo's values.
  inputs.blackboard = board_photo_ == photo && board_ ? &*board_ : nullptr;
  inputs.entry = entries_.find(shown.relative);
  return inputs;
}

// The caller owns `board`, because the returned inputs point into it: it has to live as long as
// they are used. It is filled only when the photo is not the one board_ was read from.
FieldInputs PhotoView::inputs_read(int photo, std::optional<Blackboard>& board) const {
  FieldInputs inputs = inputs_of(photo);
  // A blackboard already looked for is settled even when none was found, so the null pointer
  // stands and the file is not asked for again.
  if (board_photo_ == photo) return inputs;
  try {
    const PhotoReading reading = findings_.readings()->of(model_.photos[static_cast<std::size_t>(photo)].record.path);
    if (reading.board.state == BlackboardReading::State::given) board = reading.board.blackboard;
  } catch (const std::exception&) {
    // The checks say why the file cannot be read; its folders' values stand.
  }
  inputs.blackboard = board ? &*board : nullptr;
  return inputs;
}

// The fields come from delivered_fields, with a missing text turned into an empty one. The
// exclusion, the ledger's note and its turn come straight from the stored entry; leaving one of
// them out here would make the next edit of any other field drop it.
PhotoEntry PhotoView::typed_entry(int photo, const FieldInputs& inputs) const {
  const DeliveryPhoto delivered = delivered_fields(inputs);
  const PhotoEntry* stored = entries_.find(model_.photos[static_cast<std::size_t>(photo)].relative);
  PhotoEntry typed;
  typed.excluded = stored && stored->excluded;
  typed.representative = delivered.representative;
  typed.submission_frequency = delivered.submission_frequency;
  typed.major_class = delivered.major_class;
  typed.photo_class = delivered.photo_class.value_or("");
  typed.work_type = delivered.work_type.value_or("");
  typed.title = delivered.title;
  typed.place = delivered.place.value_or("");
  typed.contractor_note = delivered.contractor_note.value_or("");
  typed.management_value = delivered.management_value.value_or("");
  typed.ledger_note = stored ? stored->ledger_note : std::string();
  typed.ledger_turn = stored ? stored->ledger_turn : 0;  // set from the thumbnail's menu
  return typed;
}

void PhotoView::fill_entry_editor(int photo) {
  std::vector<int> photos;
  if (photo >= 0) {
    photos = selection();
    // With one photo or none selected, the photo in hand is the one held, even if the list's
    // selection names another. Only a selection of two or more replaces it.
    if (photos.size() <= 1) photos = {photo};
  }
  filling_editor_ = true;
  std::vector<PhotoEntry> typed;
  for (int p : photos) {
    // One per turn of the loop, so a blackboard found for one photo cannot reach the next.
    std::optional<Blackboard> board;
    typed.push_back(typed_entry(p, inputs_read(p, board)));
  }
  // The second argument says whether the editor already holds these same photos. It is worked out
  // against the old editor_photos_, so the assignment below has to come after this call.
  editor_->hold(typed, !photos.empty() && photos == editor_photos_);
  editor_photos_ = photos;
  filling_editor_ = false;
}

// The tree and the thumbnails ask this before they move on. An empty editor_photos_ means nothing
// is held that could be lost, and clearing it after a yes keeps the same refused text from being
// asked about twice.
bool PhotoView::may_leave_photo() {
  if (editor_photos_.empty()) return true;
  const std::optional<std::string> refused = editor_->refused(false);
  if (!refused) return true;
  const bool leave =
      main_.platform().ask_yes_no(this, "写真一覧", q("保存できない入力があります（" + *refused + "）。破棄して移動しますか？"));
  if (leave) editor_photos_.clear();  // what it held is dropped
  return leave;
}

// Each photo's entry is worked out first and all are written together at the end, so a photo that
// fails on the way leaves the project file as it was. `set` is run once per photo, on that photo's
// own values.
bool PhotoView::set_on_photos(const std::vector<int>& photos, const std::function<void(PhotoEntry&)>& set) {
  if (photos.empty()) return false;
  // A photo's own entry is what differs from its folders and blackboard, so it waits for the latter.
  if (photos.size() == 1 && photos[0] == current_photo_ && board_photo_ != current_photo_) return false;
  // One refused text refuses the whole write.
  if (editor_->refused(true)) return false;
  std::vector<std::pair<std::string, PhotoEntry>> entries;
  for (int photo : photos) {
    const ViewPhoto& shown = model_.photos[static_cast<std::size_t>(photo)];
    // With an error code fs::exists does not throw; a path that cannot be examined gives false and
    // is treated like a missing photo.
    std::error_code gone;
    if (!fs::exists(shown.record.path, gone)) {
      // An entry under a name no photo has any more would be lost to the photo.
      editor_->say("「" + shown.relative + "」の写真が見つからないため、保存しませんでした。再読み込みしてください。");
      return false;
    }
    std::optional<Blackboard> board;
    const FieldInputs inputs = inputs_read(photo, board);
    PhotoEntry typed = typed_entry(photo, inputs);
    set(typed);
    // What is stored is the typed entry measured against the fields the photo would have with no
    // entry at all, so values its folders or blackboard give need not be kept in it.
    const PhotoEntry entry = entry_beyond(typed, fields_without_entry(inputs));
    const PhotoEntry* stored = entries_.find(shown.relative);
    // A photo without an entry is compared with an empty one, so an edit that changes nothing adds
    // nothing to the write.
    if ((stored ? *stored : PhotoEntry{}) != entry) entries.emplace_back(shown.relative, entry);
  }
  // Nothing to store counts as success, but it makes no write and no step to undo.
  if (entries.empty()) return true;
  // Another program's turn on the file is waited for here; the wait is told where the edit's
  // outcome is, painted at once since the window takes no events meanwhile.
  ProjectFileWait wait;
  wait.waiting = [this](const std::string& text) { editor_->say(text, true); };
  // Declared outside the callback because the history needs it after the write: it carries the
  // members before and after, which take_back swaps.
  EntriesChange change;
  try {
    update_project_file(
        project_ / path_of_utf8(project_file_name),
        [&](nlohmann::ordered_json& object) {
          change = store_photo_entries(object, entries);
          return change.changed();
        },
        wait);
  } catch (const std::exception& e) {
    editor_->say(e.what());
    return false;
  }
  ++entry_writes_;
  // Recorded only after the write has gone through, so a failed edit never becomes a step to undo.
  if (change.changed()) history_.done(std::move(change));
  entries_written();
  return true;
}

bool PhotoView::undo_edit() { return take_back(true); }
bool PhotoView::redo_edit() { return take_back(false); }

bool PhotoView::take_back(bool undo) {
  // The pointer refers to a step the history holds, so the history is moved on only after the
  // write. A refusal or an error returns earlier and leaves the same step to be tried again.
  const EntriesChange* change = undo ? history_.to_undo() : history_.to_redo();
  if (!change || project_.empty()) return false;
  ProjectFileWait wait;
  wait.waiting = [this](const std::string& text) { editor_->say(text, true); };
  try {
    update_project_file(
        project_ / path_of_utf8(project_file_name),
        [&](nlohmann::ordered_json& object) {
          // The members expected in the file come first, then those to put in their place: an undo
          // expects what the edit left, a redo what was there before it.
          if (undo) replace_members(object, change->after, change->before);
          else replace_members(object, change->before, change->after);
          return true;
        },
        wait);
  } catch (const EntriesChangedMeanwhile&) {
    main_.platform().show_warning(this, "写真一覧", undo ? undo_refused_text : redo_refused_text);
    return false;
  } catch (const std::exception& e) {
    editor_->say(e.what());
    return false;
  }
  ++entry_writes_;
  if (undo) history_.undone();
  else history_.redone();
  entries_written();
  return true;
}

void PhotoView::entries_written() {
  editor_->say("");
  // A copy, since entries_ is overwritten next and the exclusions are compared photo by photo. If
  // the file cannot be read, entries_ keeps its old value and no exclusion counts as changed.
  const PhotoEntries before = entries_;
  try {
    entries_ = project_data_of(project_).photo_entries;
  } catch (const std::exception& e) {
    editor_->say(e.what());
  }
  bool exclusions_changed = false;
  for (const ViewPhoto& p : model_.photos)
    exclusions_changed = exclusions_changed || before.excludes(p.relative) != entries_.excludes(p.relative);
  if (exclusions_changed) {
    // The ledger pages the photos anew around those taken out or put back.
    PhotoList records;
    for (const ViewPhoto& p : model_.photos) records.push_back(p.record);
    // current_photo_ and photo_index_ are not renewed here, so they rely on the photos keeping
    // their places in the new model. The drawings are derived from the model and have to follow
    // it.
    model_ = view_model_of(std::move(records), entries_, model_.layout);
    drawings_ = view_drawings(drawing_collection_, model_);
    refresh_tree_counts();
  }
  thumbs_->all_changed();
  thumbs_->ask_turned();
  editor_photos_.clear();  // filled anew from what was written
  // Comes after the clearing above, so the editor is told it holds different photos and takes the
  // written values.
  if (current_photo_ >= 0) show_photo(current_photo_);
  run_checks();
}

bool PhotoView::turn_photo(const std::string& relative, int degrees) {
  const auto found = photo_index_.find(relative);
  if (found == photo_index_.end()) return false;
  // Goes the same way as an edit in the editor, so a turn is checked, written and undone like one.
  set_on_photos({static_cast<int>(found->second)},
                [degrees](PhotoEntry& e) { e.ledger_turn = turned(e.ledger_turn, degrees); });
  return true;
}

void PhotoView::thumbnail_menu(int clicked_photo, const QPoint& at) {
  if (project_.empty()) return;
  const std::vector<int> photos = selection();
  if (photos.empty()) return;
  std::vector<PhotoEntry> typed;
  for (int p : photos) {
    std::optional<Blackboard> board;
    typed.push_back(typed_entry(p, inputs_read(p, board)));
  }
  // A mark counts as set only when every selected photo has it. With two of three excluded the
  // result is false, so choosing the entry excludes all three; only a uniform selection is
  // released. The empty selection, for which all_of would be true, has returned above.
  const auto all = [&typed](auto test) { return std::all_of(typed.begin(), typed.end(), test); };
  const bool excluded = all([](const PhotoEntry& e) { return e.excluded; });
  const bool representative = all([](const PhotoEntry& e) { return e.representative.value_or(false); });
  const bool submission = all([](const PhotoEntry& e) { return e.submission_frequency.value_or(false); });

  QMenu menu(thumbs_);
  const auto add = [&menu](const char* text, const char* name) {
    QAction* action = menu.addAction(text);
    action->setObjectName(name);
    return action;
  };
  QAction* exclude = add(excluded ? "除外を解除" : "除外", "photo_menu_exclude");
  QAction* mark = add("代表写真", "photo_menu_representative");
  mark->setCheckable(true);
  mark->setChecked(representative);
  QAction* submit = add("提出頻度写真", "photo_menu_submission");
  submit->setCheckable(true);
  submit->setChecked(submission);
  menu.addSeparator();
  // 台帳の回転: a turn by hand for a photo whose EXIF Orientation is wrong; the file stays as it is.
  QAction* right = add("右に回転", "photo_turn_right");
  QAction* left = add("左に回転", "photo_turn_left");
  menu.addSeparator();
  QAction* open = add("写真を開く", "photo_menu_open");
  QAction* folder = add("フォルダを開く", "photo_menu_folder");
  const QAction* chosen = menu.exec(at);
  // exec gives null when the menu is closed without a choice.
  if (!chosen) return;
  const fs::path& clicked = model_.photos[static_cast<std::size_t>(clicked_photo)].record.path;
  if (chosen == exclude) set_on_photos(photos, [excluded](PhotoEntry& e) { e.excluded = !excluded; });
  else if (chosen == mark) set_on_photos(photos, [representative](PhotoEntry& e) { e.representative = !representative; });
  else if (chosen == submit) set_on_photos(photos, [submission](PhotoEntry& e) { e.submission_frequency = !submission; });
  else if (chosen == right || chosen == left) {
    // A left turn is stored as 270 degrees clockwise: a photo at 90 goes to 360, which is 0. Each
    // selected photo turns from its own angle, so differing ones stay different.
    const int degrees = chosen == right ? 90 : 270;
    set_on_photos(photos, [degrees](PhotoEntry& e) { e.ledger_turn = turned(e.ledger_turn, degrees); });
  } else if (chosen == open) {
    try {
      main_.platform().open_file(q(utf8_of(clicked)));
    } catch (const std::exception& e) {
      editor_->say(e.what());
    }
  } else if (chosen == folder) {
    main_.platform().show_in_file_manager(q(utf8_of(clicked)));
  }
}
