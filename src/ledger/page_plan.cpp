/*
 * Turns the sorted photos into sink calls in one pass, keeping only running counts between photos.
 * A new group key closes the open album page, emits a title page and restarts the per-group
 * counts. A full page is closed only when the next photo arrives, so finish() must close the last
 * one.
 */
#include "ledger/page_plan.h"

#include <stdexcept>

#include "tree/photo_tree.h"

PagePlan::PagePlan(const LedgerLayout& layout) : slots_per_page_(layout.slots_per_page()) {
  if (slots_per_page_ < 1) throw std::invalid_argument("a layout without slots pages nothing");
}

void PagePlan::end_album_page(PageSink& sink) {
  sink.page_end();
  ++page_count_;
  ++kousyu_page_count_;
}

void PagePlan::add_photo(const PhotoRecord& photo, PageSink& sink) {
  // The group's display name only at a change of group: a count of thousands of photos makes
  // no text for each.
  std::string key = group_key(photo.components);
  if (file_count_in_folder_ > 0 && file_count_in_folder_ % slots_per_page_ == 0) end_album_page(sink);
  if (key != kousyu_) {
    display_kousyu_ = display_kousyu_of(key);
    // The check above has already closed a full page: with 3 slots, a group of 3 ends there and a
    // group of 4 here.
    if (file_count_in_folder_ % slots_per_page_ != 0) end_album_page(sink);
    sink.title_page({display_kousyu_, current_page()});
    file_count_in_folder_ = 0;
    sink.page_end();
    ++title_page_count_;
    kousyu_page_count_ = 0;
    kousyu_ = std::move(key);
  }
  // With 3 slots, a group's fourth photo arrives at count 3 and gets slot 0, number 4, page label
  // 2.
  sink.album_slot({&photo, display_kousyu_, file_count_in_folder_ % slots_per_page_, file_count_in_folder_ + 1,
                   current_page(), kousyu_page_count_ + 1, file_count_total_});
  ++file_count_in_folder_;
  ++file_count_total_;
}

void PagePlan::finish(PageSink& sink) { end_album_page(sink); }

std::string page_totals_text(int title_page_count, int page_count) {
  return "総ページ数: " + std::to_string(title_page_count + page_count) + " ページ (表紙ページ数: " +
         std::to_string(title_page_count) + " ページ / 中ページ数: " + std::to_string(page_count) + " ページ)";
}

std::string count_info_line(int title_page_count, int page_count, int photo_count) {
  return page_totals_text(title_page_count, page_count) + " / 総ファイル数 " + std::to_string(photo_count) +
         " 件\n\n";
}
