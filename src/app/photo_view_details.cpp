// The photo in hand in the photo view: its page in the 台帳 tab, its blackboard read on a
// worker (the latest request winning), its delivered fields and its own findings.
#include <QListWidget>

#include "app/main_window.h"
#include "app/photo_view.h"
#include "app/photo_view_entry_editor.h"
#include "app/photo_view_fields.h"
#include "app/photo_view_page_pane.h"
#include "app/window_look.h"

namespace {

// The photos a page shows, in ledger order, so a worker draws it while the view's model may be
// rebuilt; `outlined` becomes the outlined photo's index among them.
ViewModel photos_of_page(const ViewModel& model, int page, int& outlined) {
  ViewModel on_page;
  on_page.layout = model.layout;
  on_page.page_count = model.page_count;
  int found = -1;
  for (std::size_t i = 0; i < model.photos.size(); ++i) {
    const ViewPhoto& photo = model.photos[i];
    if (photo.page != page && photo.title_page != page) continue;
    if (static_cast<int>(i) == outlined) found = static_cast<int>(on_page.photos.size());
    on_page.photos.push_back(photo);
  }
  outlined = found;
  return on_page;
}

}  // namespace

void PhotoView::show_photo(int photo) {
  current_photo_ = photo;
  photo_findings_->clear();
  if (photo < 0) {
    editor_->clear_rows();
    fill_entry_editor(-1);
    return;
  }
  const ViewPhoto& shown = model_.photos[static_cast<std::size_t>(photo)];
  show_page(photo, shown.page);
  if (board_photo_ == photo) show_fields(photo);
  else read_blackboard_of(photo);
  for (const Finding& f : findings_found_)
    if (f.photo == shown.relative) photo_findings_->addItem(q(finding_line(f)));
}

void PhotoView::show_page(int photo, int page) {
  shown_page_ = page;
  // Until the window is on screen the pane has no width to fit; it is drawn once shown.
  if (!isVisible()) {
    page_pane_->forget();
    return;
  }
  PageLook look;
  look.labels = main_.state().labels;
  look.entries = main_.field_entries();
  look.shoot_date = main_.shoot_date_shown();
  look.photo_entries = entries_;
  int outlined = photo;
  ViewModel on_page = photos_of_page(model_, page, outlined);
  page_pane_->draw(std::move(on_page), page, std::move(look), outlined);
}

void PhotoView::redraw_page() {
  if (current_photo_ >= 0) show_page(current_photo_, model_.photos[static_cast<std::size_t>(current_photo_)].page);
  else show_page(-1, shown_page_);
}

void PhotoView::read_blackboard_of(int photo) {
  // Until the blackboard is read the fields would show another photo's values.
  editor_->clear_rows();
  fill_entry_editor(-1);
  const int serial = board_request_.next();
  fields_pending_ = true;
  // The checks' own reading of the file (kept once they have read it): its blackboard and the
  // facts the delivery takes its shoot date from.
  workers_.start([this, serial, photo, readings = findings_.readings(),
                  path = model_.photos[static_cast<std::size_t>(photo)].record.path] {
    if (!board_request_.is_latest(serial)) return;  // another photo was chosen meanwhile
    PhotoReading reading;
    try {
      reading = readings->of(path);
    } catch (const std::exception&) {
      reading.facts.format = PhotoFormat::unreadable;  // the checks say why
    }
    QMetaObject::invokeMethod(
        this, [this, serial, photo, reading = std::move(reading)] { blackboard_read(serial, photo, reading); },
        Qt::QueuedConnection);
  });
}

void PhotoView::blackboard_read(int serial, int photo, const PhotoReading& reading) {
  if (!board_request_.is_latest(serial)) return;  // read for an earlier selection
  fields_pending_ = false;
  board_photo_ = photo;
  board_.reset();
  if (reading.board.state == BlackboardReading::State::given) board_ = reading.board.blackboard;
  facts_ = reading.facts;
  if (photo == current_photo_) show_fields(photo);
}

void PhotoView::show_fields(int photo) {
  const ViewPhoto& shown = model_.photos[static_cast<std::size_t>(photo)];
  const bool excluded = shown.delivery_serial == 0;
  editor_->show_rows(excluded ? std::vector<SourcedField>{}
                                         : view_delivered_rows(shown, inputs_of(photo), facts_, drawings_),
                      excluded);
  fill_entry_editor(photo);
}
