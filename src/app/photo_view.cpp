#include "app/photo_view.h"

#include <algorithm>
#include <future>

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/photo_view_fields.h"
#include "app/photo_view_entry_editor.h"
#include "app/photo_view_findings_pane.h"
#include "app/photo_view_page_pane.h"
#include "app/photo_view_thumbnail_pane.h"
#include "app/photo_view_tree.h"
#include "app/platform.h"
#include "app/window_look.h"
#include "delivery/delivered_photo.h"
#include "delivery/delivery_folder.h"
#include "delivery/entry_edit.h"
#include "photo/blackboard.h"
#include "project/project_file.h"
#include "platform/core_count.h"
#include "platform/path_text.h"

namespace fs = std::filesystem;

namespace {

// The tabs' least width.
constexpr int least_tabs_width = 240;

// Typing in the main window redraws the page once the typing pauses.
constexpr int entries_settle_ms = 300;

// With many cores one is left to the window's thread, which takes in and draws what the
// workers make; with few, every core decodes.
int thumbnail_workers() {
  const int cores = static_cast<int>(core_count());
  return cores >= 4 ? cores - 1 : std::max(1, cores);
}

}  // namespace

void show_photo_view(MainWindow& main) {
  // The view is a window of the main window's own.
  for (QObject* child : main.children()) {
    auto* view = qobject_cast<PhotoView*>(child);
    if (!view) continue;
    view->show();
    view->raise();
    view->activateWindow();
    return;
  }
  auto* view = new PhotoView(main);
  view->show();
}

PhotoView::PhotoView(MainWindow& main)
    : QWidget(&main, Qt::Window),
      main_(main),
      loader_(workers_, thumbnail_workers()),
      findings_([&main] { return main.worker_alive(); }, &workers_) {
  setObjectName("photo_view");
  // The thumbnails' workers, and one each for the page, the blackboard and the checks (the scan
  // when the view opens), so none of them waits for a screen of thumbnails.
  workers_.setMaxThreadCount(thumbnail_workers() + 3);
  setAttribute(Qt::WA_DeleteOnClose);
  project_ = path_of_utf8(main.state().selected_parent_dir);
  setWindowTitle(q("写真一覧 - " + main.state().kouji_mei));
  init_blackboard_reading();
  // The folder is walked on a worker while the window's widgets are made, and its drawings on
  // another beside it: the first screen's thumbnails wait for neither the drawings nor the window.
  std::packaged_task<Scan()> scanning([this, layout = main.state().layout] { return scan(project_, *layout, loader_); });
  std::future<Scan> scanned = scanning.get_future();
  workers_.start([&scanning] { scanning(); });
  std::packaged_task<DrawingCollection()> drawing([this] { return collect_reference_drawings(project_); });
  std::future<DrawingCollection> drawn = drawing.get_future();
  workers_.start([&drawing] { drawing(); });
  build();
  connect(&findings_, &FindingsRunner::finished, this, &PhotoView::checks_done);
  follow_main_entries();
  connect(&main_, &MainWindow::project_folder_chosen, this, &PhotoView::follow_folder);
  connect(&main_, &MainWindow::layout_chosen, this, &PhotoView::reload);
  // Renamed or restored photos: edits must go to the names the folder has now.
  connect(&main_, &MainWindow::files_changed, this, &PhotoView::reload);
  Scan got = scanned.get();
  got.drawings = drawn.get();
  apply(std::move(got));
}

void PhotoView::follow_main_entries() {
  auto* settle = new QTimer(this);
  settle->setSingleShot(true);
  settle->setInterval(entries_settle_ms);
  connect(settle, &QTimer::timeout, this, &PhotoView::main_entries_changed);
  connect(&main_, &MainWindow::entries_changed, settle, qOverload<>(&QTimer::start));
}

// The scan in reload reads project_, so the new path has to be in place first.
void PhotoView::follow_folder() {
  project_ = path_of_utf8(main_.state().selected_parent_dir);
  setWindowTitle(q("写真一覧 - " + main_.state().kouji_mei));
  reload();
}

void PhotoView::main_entries_changed() {
  const EntrySnapshot entries = main_.field_entries();
  const std::string& place = entries.kouji_kasyo;
  const std::string& kouki = entries.kouki;
  if (current_photo_ >= 0) show_photo(current_photo_);
  else redraw_page();
  // 工事箇所 and 工期 are what the delivery's fields and checks take of them.
  if (place == project_data_.place && kouki == kouki_) return;
  project_data_.place = place;
  kouki_ = kouki;
  run_checks();
}

PhotoView::~PhotoView() {
  // The workers post their results to this view and its panes; none may still run once they
  // are gone.
  loader_.cancel();
  findings_.stop();
  workers_.waitForDone();
}

void PhotoView::build() {
  auto* column = new QVBoxLayout(this);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName("photo_view_splitter");
  column->addWidget(splitter_);

  tree_ = new PhotoTree(splitter_, [this] { return may_leave_photo(); });
  connect(tree_, &PhotoTree::node_chosen, this, &PhotoView::show_node);

  auto* middle = new QSplitter(Qt::Vertical, splitter_);
  thumbs_ = new ThumbnailPane(
      middle, loader_, [this](int photo) { return marks_of(photo); },
      [this](int photo) -> const fs::path& { return model_.photos[static_cast<std::size_t>(photo)].record.path; },
      [this] { return may_leave_photo(); });
  connect(thumbs_, &ThumbnailPane::current_changed, this, &PhotoView::show_photo);
  connect(thumbs_, &ThumbnailPane::selection_changed, this, &PhotoView::selection_changed);
  connect(thumbs_, &ThumbnailPane::menu_requested, this, &PhotoView::thumbnail_menu);
  connect(thumbs_, &ThumbnailPane::thumbnail_made, this, &PhotoView::thumbnail_made);

  auto* findings_pane = new FindingsPane(middle);
  connect(findings_pane, &FindingsPane::photo_chosen, this, [this](const std::string& relative) { select_photo(relative); });
  findings_pane_ = findings_pane;
  middle->setStretchFactor(0, 3);
  middle->setStretchFactor(1, 1);

  tabs_ = new QTabWidget(splitter_);
  tabs_->setObjectName("photo_tabs");
  tabs_->setMinimumWidth(least_tabs_width);
  splitter_->setChildrenCollapsible(false);
  page_pane_ = new PagePane(tabs_, workers_);
  connect(page_pane_, &PagePane::redraw_wanted, this, &PhotoView::redraw_page);
  tabs_->addTab(page_pane_, "台帳");

  editor_ = new EntryEditor(tabs_, [this](const EntryEditor::Set& set) { return set_on_photos(editor_photos_, set); });
  tabs_->addTab(editor_, "電子納品");

  photo_findings_ = new QListWidget(tabs_);
  photo_findings_->setObjectName("photo_photo_findings");
  photo_findings_->setWordWrap(true);
  tabs_->addTab(photo_findings_, "所見");

  auto* reload_action = new QAction("再読み込み", this);
  reload_action->setObjectName("photo_reload");
  reload_action->setShortcut(Qt::Key_F5);
  reload_action->setShortcutContext(Qt::WindowShortcut);
  connect(reload_action, &QAction::triggered, this, &PhotoView::reload);
  addAction(reload_action);
  auto* reload_button = new QPushButton("再読み込み", this);
  reload_button->setObjectName("photo_reload_button");
  connect(reload_button, &QPushButton::clicked, this, &PhotoView::reload);
  column->insertWidget(0, reload_button, 0, Qt::AlignLeft);
  build_edit_menu(*column);

  // The window's size and the panes' sizes as the settings record keeps them, fitted to the screen.
  follow_sizes();
}

PhotoView::Scan PhotoView::scan(const fs::path& project, const LedgerLayout& layout, ThumbnailLoader& loader) {
  Scan scanned;
  try {
    scanned.stored = project_data_of(project);
    scanned.entries = scanned.stored.photo_entries;
  } catch (const std::exception& e) {
    scanned.failure = e.what();
  }
  // The view opens on its first node, scrolled to the top: those thumbnails are asked for while
  // the window's thread is still making the window, first from a guess of that node's photos,
  // which a walk of one folder gives, beside the walk of the whole project.
  loader.new_generation();
  const auto ask = [&loader, &entries = scanned.entries](std::size_t index, const PhotoRecord& photo) {
    const PhotoEntry* entry = entries.find(entry_key(photo.components));
    loader.request(static_cast<int>(index), photo.path, entry ? entry->ledger_turn : 0);
  };
  const std::size_t screen = static_cast<std::size_t>(thumbnails_ahead);
  std::future<PhotoList> guessed = std::async(std::launch::async, [&project, &ask, screen] {
    PhotoList guess;
    try {
      guess = first_node_guess(project, screen);
    } catch (const std::exception&) {
      return guess;  // the model's own first screen is asked for below
    }
    for (std::size_t row = 0; row < guess.size(); ++row) ask(row, guess[row]);
    return guess;
  });
  scanned.model = view_model(project, scanned.entries, layout);
  const PhotoList guess = guessed.get();
  std::vector<std::size_t> first;
  if (!scanned.model.nodes.empty()) first = scanned.model.nodes.front().photos;
  first.resize(std::min(first.size(), screen));
  bool guessed_right = guess.size() == first.size();
  for (std::size_t row = 0; guessed_right && row < first.size(); ++row)
    guessed_right = first[row] == row && scanned.model.photos[row].record.path == guess[row].path;
  if (!guessed_right) {
    loader.new_generation();
    for (std::size_t index : first) ask(index, scanned.model.photos[index].record);
  }
  // What the window's thread would otherwise make from the model before it takes in a thumbnail.
  scanned.index.reserve(scanned.model.photos.size());
  for (std::size_t i = 0; i < scanned.model.photos.size(); ++i) scanned.index[scanned.model.photos[i].relative] = i;
  return scanned;
}

void PhotoView::reload() {
  Scan scanned = scan(project_, *main_.state().layout, loader_);
  scanned.drawings = collect_reference_drawings(project_);
  apply(std::move(scanned));
}

void PhotoView::apply(Scan scanned) {
  const std::string keep = selected_photo();
  // The index named a photo of the scan before; it is chosen again below by its name.
  current_photo_ = -1;
  entries_ = std::move(scanned.entries);
  project_data_.photo_class = scanned.stored.photo_class;
  project_data_.photo_class_named = scanned.stored.photo_class_named;
  project_data_.major_class_named = scanned.stored.major_class_named;
  outside_period_ = scanned.stored.outside_period;
  project_data_.major_class = scanned.stored.major_class;
  editor_->say(scanned.failure);
  model_ = std::move(scanned.model);
  drawing_collection_ = std::move(scanned.drawings);
  drawings_ = view_drawings(drawing_collection_, model_);
  editor_photos_.clear();
  photo_index_ = std::move(scanned.index);
  thumbs_->reset(model_.photos.size());
  // The findings of the scan before stay until the checks give new ones.
  mark_severities();
  // The indexes name other photos now, and a blackboard may have changed on disk.
  page_pane_->drop_pending();
  board_request_.drop();
  fields_pending_ = false;
  board_photo_ = -1;
  board_.reset();
  const EntrySnapshot entries = main_.field_entries();
  project_data_.place = entries.kouji_kasyo;
  kouki_ = entries.kouki;

  tree_->fill(model_);
  if (!tree_->choose_first()) show_node(-1);
  if (current_photo_ < 0) show_photo(-1);
  findings_pane_->show_findings(findings_found_);
  if (!keep.empty()) select_photo(keep);
  // The checks start once the first screen of thumbnails is made.
  checks_pending_ = true;
  checks_after_thumbnails_ = true;
  QTimer::singleShot(0, this, [this] { start_checks_once_thumbnails_made(); });
}

void PhotoView::refresh_tree_counts() {
  if (tree_->refresh_counts(model_, current_photo_)) return;
  if (const int node = tree_->current_node(); node >= 0) thumbs_->show_again(photos_of_node(node), current_photo_);
}

void PhotoView::show_node(int node) {
  thumbs_->show_photos(node >= 0 ? photos_of_node(node) : std::vector<int>{});
  const std::vector<int>& shown = thumbs_->photos();
  // No photo is chosen in a node just opened: the editor holds nothing.
  show_photo(-1);
  if (node >= 0 && !shown.empty()) {
    // A work type's own page is its title page, there once one of its photos is in the ledger.
    int title_page = -1;
    for (int index : shown)
      if (const int page = model_.photos[static_cast<std::size_t>(index)].title_page; page >= 0) {
        title_page = page;
        break;
      }
    show_page(-1, title_page);
  }
}

std::vector<int> PhotoView::photos_of_node(int node) const {
  std::vector<int> photos;
  for (std::size_t i : model_.nodes[static_cast<std::size_t>(node)].photos) photos.push_back(static_cast<int>(i));
  return photos;
}

ThumbnailMarks PhotoView::marks_of(int index) const {
  const ViewPhoto& photo = model_.photos[static_cast<std::size_t>(index)];
  const PhotoEntry* entry = entries_.find(photo.relative);
  ThumbnailMarks marks;
  marks.error = severity_[static_cast<std::size_t>(index)] == Severity::error;
  marks.warning = severity_[static_cast<std::size_t>(index)] == Severity::warning;
  marks.excluded = entry && entry->excluded;
  marks.representative = entry && entry->representative.value_or(false);
  marks.caption = q((photo.page < 0 ? std::string("除外") : ledger_number_text(photo.number)) + "\n" + photo.name);
  marks.tool_tip = q(photo.relative);
  marks.colour = marks.excluded ? QColor("#A0A0A0") : QColor("#000000");
  marks.turn = entry ? entry->ledger_turn : 0;
  return marks;
}

void PhotoView::start_checks_once_thumbnails_made() {
  // The checks decode every photo on every core; the first screen of thumbnails goes first.
  if (!checks_after_thumbnails_) return;
  if (thumbs_->loading()) {
    QTimer::singleShot(10, this, [this] { start_checks_once_thumbnails_made(); });
    return;
  }
  checks_after_thumbnails_ = false;
  run_checks();
}

void PhotoView::run_checks() {
  checks_pending_ = true;
  DeliveryRequest request;
  request.project = project_;
  request.dir = default_delivery_dir(project_);
  request.memory_mb = main_.state().memory_mb;
  request.project_data = project_data_;
  request.kouki = kouki_;
  request.outside_period = outside_period_;
  request.photo_entries = entries_;
  findings_.start(std::move(request));
}

void PhotoView::checks_done(const DeliveryReport& report) {
  checks_pending_ = false;
  findings_found_ = report.findings;
  mark_severities();
  findings_pane_->show_findings(findings_found_);
  thumbs_->all_changed();
  if (current_photo_ >= 0) show_photo(current_photo_);
}

// Keeps the gravest severity of a photo: a warning, an error and another warning leave error.
// Notes leave no mark, and findings whose path is not in the model are passed over, which lets
// findings of an earlier scan be applied to a new model.
void PhotoView::mark_severities() {
  severity_.assign(model_.photos.size(), Severity::note);
  for (const Finding& f : findings_found_) {
    const auto found = photo_index_.find(f.photo);
    if (found == photo_index_.end() || f.severity == Severity::note) continue;
    Severity& gravest = severity_[found->second];
    if (gravest != Severity::error) gravest = f.severity;
  }
}

bool PhotoView::select_photo(const std::string& relative) {
  const auto found = photo_index_.find(relative);
  if (found == photo_index_.end()) return false;
  const int index = static_cast<int>(found->second);
  if (!thumbs_->shows(index)) tree_->choose_top_node_of(model_, found->second);
  return thumbs_->choose(index);
}

std::string PhotoView::selected_photo() const {
  return current_photo_ < 0 ? "" : model_.photos[static_cast<std::size_t>(current_photo_)].relative;
}

bool PhotoView::has_thumbnail(const std::string& relative) const {
  const auto found = photo_index_.find(relative);
  return found != photo_index_.end() && thumbs_->has_thumbnail(static_cast<int>(found->second));
}

bool PhotoView::details_pending() const { return page_pane_->pending() || fields_pending_; }

std::size_t PhotoView::thumbnails_in_memory() const { return thumbs_->in_memory(); }

bool PhotoView::thumbnails_loading() const { return thumbs_->loading(); }
