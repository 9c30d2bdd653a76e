#pragma once
// The paging rules in one place: the sorted photo list and the layout become title pages, slots
// and page ends. A count run only tallies them; a create run draws them, the photo view shows
// them, so none can drift from another.
#include <string>

#include "ledger/ledger_layout.h"
#include "tree/photo_record.h"

// Pages are counted from 0 through the whole ledger, title pages included.
struct PlannedTitlePage {
  std::string display_kousyu;
  int page = 0;
};

struct PlannedSlot {
  const PhotoRecord* photo = nullptr;
  std::string display_kousyu;
  int slot_index = 0;        // on its page, 0 the first
  int number = 0;            // the photo number within its group, from 1
  int page = 0;              // the page holding it
  int page_label = 0;        // its album page within the group, from 1
  int file_count_total = 0;  // photos of the job before this one
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void title_page(const PlannedTitlePage& page) = 0;
  virtual void album_slot(const PlannedSlot& slot) = 0;
  virtual void page_end() = 0;
};

inline constexpr const char* kousyu_init_value = "___INIT_VALUE___";

class PagePlan {
 public:
  explicit PagePlan(const LedgerLayout& layout);

  // Group change, page ends and the slot of the next photo in list order.
  void add_photo(const PhotoRecord& photo, PageSink& sink);
  // Closes the last album page; call once after the last photo.
  void finish(PageSink& sink);

  const std::string& kousyu() const { return kousyu_; }
  int title_page_count() const { return title_page_count_; }
  int page_count() const { return page_count_; }
  int file_count_total() const { return file_count_total_; }

 private:
  void end_album_page(PageSink& sink);
  int current_page() const { return title_page_count_ + page_count_; }

  int slots_per_page_;
  std::string kousyu_ = kousyu_init_value;
  std::string display_kousyu_;
  int title_page_count_ = 0;
  int page_count_ = 0;
  int kousyu_page_count_ = 0;
  int file_count_in_folder_ = 0;
  int file_count_total_ = 0;
};

// "総ページ数: {total} ページ (表紙ページ数: {title} ページ / 中ページ数: {album} ページ)", as the
// info line and the completion text both give it.
std::string page_totals_text(int title_page_count, int page_count);
// The page totals, " / 総ファイル数 {n} 件" and two line breaks.
std::string count_info_line(int title_page_count, int page_count, int photo_count);
