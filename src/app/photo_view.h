#pragma once
// 写真一覧: every photo of the project folder in ledger order, the page it lands on, the fields
// the delivery will write for it with their sources, the findings on it, and its "写真情報"
// entry to edit. One window beside the main window; the project file is the only file it writes.
#include <deque>
#include <functional>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QThreadPool>
#include <QWidget>

#include "app/latest_request.h"
#include "app/photo_view_findings.h"
#include "app/photo_view_history.h"
#include "app/photo_view_list.h"
#include "app/photo_view_model.h"
#include "app/photo_view_thumbnails.h"
#include "delivery/delivery_checks.h"
#include "delivery/entry_edit.h"
#include "delivery/drawing_fields.h"
#include "delivery/field_sources.h"
#include "delivery/photo_readings.h"
#include "tree/reference_drawings.h"
#include "project/photo_entries.h"
#include "project/project_file.h"

class MainWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTimer;
class QTreeWidget;

// "写真一覧…"
inline constexpr const char* photo_view_entry = "写真一覧…";
// The settings record's key for the view's size and pane sizes.
inline constexpr const char* photo_view_settings_key = "写真一覧";

// Opens the view of the main window's project folder, or raises the one already open.
void show_photo_view(MainWindow& main);

class PhotoView : public QWidget {
  Q_OBJECT

 public:
  explicit PhotoView(MainWindow& main);
  ~PhotoView() override;

  // Rescans the project folder and the project file, pages the photos by the main window's
  // layout, and runs the checks again.
  void reload();
  // Shows the project folder the main window has chosen now.
  void follow_folder();
  // Selects the photo (path below the project folder, "/") in the thumbnails; false when the
  // view does not show it.
  bool select_photo(const std::string& relative);
  // The photo whose details the right pane shows, or "".
  std::string selected_photo() const;
  // Turns the photo at `relative` by `degrees` clockwise (90 or 270) after its 台帳の回転 so
  // far, as the thumbnail's menu does; false when the view does not show it.
  bool turn_photo(const std::string& relative, int degrees);
  // Thumbnails made and held in memory just now.
  std::size_t thumbnails_in_memory() const;
  // Whether thumbnails asked for are still being made.
  bool thumbnails_loading() const;
  // Whether the checks are asked for or running and their findings not yet shown.
  bool findings_running() const { return checks_pending_; }
  // Photo files the checks have read since the view opened.
  std::size_t photos_checked_from_files() const { return findings_.files_read(); }
  // Whether the selected photo's page or fields are still being prepared on a worker.
  bool details_pending() const;
  // Whether the photo's thumbnail is made and held.
  bool has_thumbnail(const std::string& relative) const;
  // The photos the editor and the thumbnails' menu act on: those selected, in list order.
  std::vector<std::string> selected_photos() const;
  // 元に戻す / やり直し of the view's edits in this run; false when refused or there is none.
  bool undo_edit();
  bool redo_edit();
  // The project file's writes of the view's edits so far (an undo and a redo one each).
  std::size_t entry_writes() const { return entry_writes_; }

 signals:
  // A thumbnail was made and is held for the list.
  void thumbnail_made();

 protected:
  void closeEvent(class QCloseEvent* event) override;
  void resizeEvent(class QResizeEvent* event) override;
  void showEvent(class QShowEvent* event) override;

 private:
  // What a scan of the project folder gives; made off the window's thread when the view opens.
  struct Scan {
    ViewModel model;
    PhotoEntries entries;
    ProjectData stored;
    std::string failure;  // why the project file could not be read
    std::unordered_map<std::string, std::size_t> index;  // the model's photos by relative path
    DrawingCollection drawings;  // left to the caller to collect
  };
  // Safe on any thread; `loader` starts a new generation holding the first node's first screen.
  // The photos are paged by `layout`, the main window's.
  static Scan scan(const std::filesystem::path& project, const LedgerLayout& layout, ThumbnailLoader& loader);
  void apply(Scan scanned);
  void follow_main_entries();
  void main_entries_changed();
  void build();
  // The tree's counts after a 除外 changed; the tree anew when its nodes changed.
  void refresh_tree_counts();
  void show_node(int node);
  void show_photo(int photo);
  std::vector<int> photos_of_node(int node) const;
  struct ThumbnailMarks marks_of(int photo) const;
  void start_checks_once_thumbnails_made();
  void run_checks();
  void checks_done(const DeliveryReport& report);
  void mark_severities();
  void show_page(int photo, int page);
  void redraw_page();
  void read_blackboard_of(int photo);
  void blackboard_read(int serial, int photo, const PhotoReading& reading);
  // Whether the editor may leave its photo: asked when a field holds a text the checks refuse.
  bool may_leave_photo();
  void show_fields(int photo);
  // The editing of the entries (photo_view_editing.cpp).
  void build_edit_menu(class QVBoxLayout& column);
  std::vector<int> selection() const;
  void selection_changed();
  // The editor with the values of the selection, each field's common one or "（複数の値）";
  // `photo` is the one in hand (-1 for none).
  void fill_entry_editor(int photo);
  // The entry as the editor shows it for the photo: its fields with the blackboard's values.
  PhotoEntry typed_entry(int photo, const FieldInputs& inputs) const;
  // The photo's inputs with its blackboard, read now when it is not in hand.
  FieldInputs inputs_read(int photo, std::optional<Blackboard>& board) const;
  // `set` on each photo's entry as the editor shows it, stored in one write through the project
  // file's one writer, kept for 元に戻す; false when refused.
  bool set_on_photos(const std::vector<int>& photos, const std::function<void(PhotoEntry&)>& set);
  bool take_back(bool undo);
  // After a write of the entries: the entries read again, the ledger's places where a 除外
  // changed, the marks and the checks.
  void entries_written();
  void thumbnail_menu(int clicked, const QPoint& at);
  // The window's sizes (photo_view_window.cpp): fitted to the screen, and kept as they change.
  void follow_sizes();
  // The sizes as they stand, into the settings record and the settings file.
  void keep_sizes();
  void fit_to_screen();
  FieldInputs inputs_of(int photo) const;

  MainWindow& main_;
  std::filesystem::path project_;
  ViewModel model_;
  PhotoEntries entries_;
  DeliveryProjectData project_data_;
  std::string kouki_;
  std::string outside_period_ = outside_period_warning;  // the project file's "工期外の撮影日"
  Findings findings_found_;
  std::unordered_map<std::string, std::size_t> photo_index_;  // by relative path
  std::vector<Severity> severity_;  // per photo, the gravest of its findings
  int current_photo_ = -1;
  int shown_page_ = -1;  // the ledger page the 台帳 tab shows
  bool filling_editor_ = false;
  bool checks_pending_ = false;
  bool checks_after_thumbnails_ = false;
  // The selected photo's blackboard comes from a worker; a result of an earlier request is for
  // an earlier selection and dropped.
  LatestRequest board_request_;
  bool fields_pending_ = false;
  int board_photo_ = -1;  // the photo board_ was read from
  std::optional<Blackboard> board_;
  PhotoFacts facts_;  // of board_photo_'s file
  DrawingCollection drawing_collection_;
  std::vector<DeliveryDrawing> drawings_;  // as a delivery of the whole project numbers them
  std::vector<int> editor_photos_;  // the photos the entry editor holds
  EditHistory history_;
  std::size_t entry_writes_ = 0;

  // The view's workers: the thumbnails', and one each for the page and the blackboard.
  QThreadPool workers_;
  ThumbnailLoader loader_;
  FindingsRunner findings_;

  QSplitter* splitter_ = nullptr;
  class PhotoTree* tree_ = nullptr;
  class ThumbnailPane* thumbs_ = nullptr;
  class FindingsPane* findings_pane_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  class PagePane* page_pane_ = nullptr;
  QTimer* sizes_settle_ = nullptr;      // the sizes are kept once a resize or a pane's move settles
  class EntryEditor* editor_ = nullptr;
  QListWidget* photo_findings_ = nullptr;
};
