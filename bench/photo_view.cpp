// The photo view on the offscreen platform, for the README's screenshot and the bench:
//   bench_photo_view shot PROJECT OUT.png [PHOTO]   the view with PHOTO (path below PROJECT) selected
//   bench_photo_view time PROJECT [N]               ms from opening the view to the Nth (48th) thumbnail
//   bench_photo_view page PROJECT [PAGE] [RUNS]      ms of the 台帳 tab's preview of PAGE (1, the first
//                                                   album page) at its opening zoom, and of the ledger
//                                                   preparing and drawing that page into its PDF;
//                                                   medians of RUNS (9)
//   bench_photo_view scroll PROJECT                 every node's thumbnails scrolled end to end, a
//                                                   page at a time; the longest stall of the window's
//                                                   thread (run it under /usr/bin/time for the peak RSS)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QTabWidget>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>

#include "app/main_window.h"
#include "app/photo_view_page.h"
#include "graphics/ledger_font.h"
#include "ledger/ledger_pdf.h"
#include "ledger/page_contents.h"
#include "ledger/page_drawing.h"
#include "ledger/photo_pipeline.h"
#include "photo/prepared_photo.h"
#include "app/photo_view.h"
#include "app/platform.h"
#include "app/ui_font.h"

namespace {

// Answers the folder chooser with the project and nothing else.
class FixedFolder final : public Platform {
 public:
  explicit FixedFolder(QString folder) : folder_(std::move(folder)) {}
  QString choose_folder(QWidget*, const QString&) override { return folder_; }
  QString choose_file(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  void show_info(QWidget*, const QString&, const QString&) override {}
  void show_warning(QWidget*, const QString&, const QString&) override {}
  void show_error(QWidget*, const QString& title, const QString& text) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
  }
  bool ask_yes_no(QWidget*, const QString&, const QString&) override { return false; }
  void open_file(const QString&) override {}
  void show_in_file_manager(const QString&) override {}

 private:
  QString folder_;
};

// Runs the event loop until `done` holds or `limit_ms` passes.
template <class Done>
bool wait_for(Done done, int limit_ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit_ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The preview of one page against the ledger's own work for it: its photos prepared by the
// ledger's pipeline (one worker per core) and the page drawn into a PDF. The canvas's font is
// loaded once, as a ledger run loads it once for all pages; the preview loads its own each time.
int time_page(const std::filesystem::path& project, int page, int runs) {
  const ViewModel model = view_model(project);
  PageLook look;
  std::vector<const ViewPhoto*> on_page;
  for (const ViewPhoto& photo : model.photos)
    if (photo.page == page) on_page.push_back(&photo);
  if (on_page.empty()) return 1;
  const FontFile font_file = find_ledger_font();
  const LedgerFont font(font_file);
  std::vector<double> preview, ledger;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    // The opening zoom, 75 %, its photos prepared beside it on free threads as the 台帳 tab does.
    const QImage image = ledger_page_image(model, page, look, 72.0, 0, QThreadPool::globalInstance());
    preview.push_back(timer.nsecsElapsed() / 1e6);
    if (image.isNull()) return 1;

    timer.restart();
    LedgerPdf pdf(std::filesystem::temp_directory_path() / "bench_photo_view_page.pdf", {}, font.cairo_face(),
                  model.layout);
    PhotoPipeline pipeline(
        on_page.size(),
        [&](std::size_t i) { return ledger_photo_request(look.labels, look.entries, look.photo_entries, on_page[i]->record); }, font_file);
    for (std::size_t i = 0; i < on_page.size(); ++i) {
      const ViewPhoto* photo = on_page[i];
      const PreparedPhoto ready = pipeline.take(i);
      const PlannedSlot slot{&photo->record, photo->display_kousyu, photo->slot, photo->number, photo->page,
                             photo->page_label, 0};
      draw_album_slot(pdf.context(),
                      slot_contents(model.layout, look.labels, look.entries, {}, slot, &ready, false), &ready);
    }
    end_page(pdf.context());
    ledger.push_back(timer.nsecsElapsed() / 1e6);
    pdf.discard();
  }
  std::printf("photo_view_page_preview_ms %.1f\n", median_of(preview));
  std::printf("ledger_page_ms %.1f\n", median_of(ledger));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s shot PROJECT OUT.png [PHOTO] | time PROJECT [N] | page PROJECT [PAGE] [RUNS] | scroll PROJECT\n", argv[0]);
    return 2;
  }
  QApplication application(argc, argv);
  use_japanese_ui_font();
  const std::string mode = argv[1];
  if (mode == "page")
    return time_page(QString::fromLocal8Bit(argv[2]).toStdU16String(), argc > 3 ? std::atoi(argv[3]) : 1,
                     argc > 4 ? std::atoi(argv[4]) : 9);
  FixedFolder platform(QString::fromLocal8Bit(argv[2]));
  MainWindow window("photo-ledger", "", platform);
  window.select_folder();
  // The main window is on screen when the user opens the view, its fonts already in use.
  window.show();
  wait_for([] { return false; }, 200);

  QElapsedTimer timer;
  timer.start();
  show_photo_view(window);
  auto* view = window.findChild<PhotoView*>("photo_view");
  if (!view) return 1;
  if (mode == "time") {
    const long long opened = timer.elapsed();
    const std::size_t wanted = argc > 3 ? static_cast<std::size_t>(std::atoi(argv[3])) : 48;
    // Taken when the view holds the Nth thumbnail, before the window's first paint shows them.
    double made_ms = -1;
    QObject::connect(view, &PhotoView::thumbnail_made, [&] {
      if (made_ms < 0 && view->thumbnails_in_memory() >= wanted) made_ms = timer.nsecsElapsed() / 1e6;
    });
    const bool reached = wait_for([&made_ms] { return made_ms >= 0; }, 60000);
    std::printf("photo_view_%zu_thumbnails_ms %.1f%s\n", wanted, made_ms,
                reached ? "" : " (fewer photos)");
    std::printf("photo_view_opened_ms %lld\n", opened);
    return reached ? 0 : 1;
  }
  if (mode == "scroll") {
    // A timer that should fire every 5 ms: its longest gap is the window thread's longest stall.
    QElapsedTimer since_tick;
    long long longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      longest = std::max(longest, static_cast<long long>(since_tick.restart()));
    });
    auto* tree = view->findChild<QTreeWidget*>("photo_tree");
    auto* thumbs = view->findChild<QListView*>("photo_thumbnails");
    if (!tree || !thumbs) return 1;
    wait_for([view] { return !view->findings_running(); }, 120000);
    since_tick.start();
    ticker.start(5);
    QElapsedTimer scrolling;
    scrolling.start();
    int pages = 0;
    for (int node = 0; node < tree->topLevelItemCount(); ++node) {
      tree->setCurrentItem(tree->topLevelItem(node));
      QScrollBar* bar = thumbs->verticalScrollBar();
      for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(std::min(value, bar->maximum()));
        wait_for([] { return false; }, 1);
        wait_for([view] { return !view->thumbnails_loading(); }, 10000);
        wait_for([] { return false; }, 1);
        ++pages;
        if (value >= bar->maximum()) break;
      }
    }
    std::printf("photo_view_scroll_ms %lld (%d pages)\n", static_cast<long long>(scrolling.elapsed()), pages);
    std::printf("photo_view_longest_stall_ms %lld\n", longest);
    std::printf("photo_view_thumbnails_in_memory %zu\n", view->thumbnails_in_memory());
    return 0;
  }
  if (argc < 4) return 2;
  wait_for([view] { return !view->findings_running() && view->thumbnails_in_memory() >= 1; }, 60000);
  if (argc > 4) view->select_photo(argv[4]);
  if (auto* tabs = view->findChild<QTabWidget*>("photo_tabs"); tabs && argc > 5) tabs->setCurrentIndex(std::atoi(argv[5]));
  wait_for([] { return false; }, 1500);  // the thumbnails in view
  return view->grab().save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
