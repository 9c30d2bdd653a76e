#include "ledger/page_plan.h"

#include "ledger/photo_tree.h"
#include "text/path_text.h"

PagePlan::PagePlan(std::filesystem::path project_folder)
    : project_folder_(std::move(project_folder)),
      project_prefix_(utf8_of(project_folder_) + static_cast<char>(std::filesystem::path::preferred_separator)) {}

void PagePlan::end_album_page(PageSink& sink) {
  sink.page_end();
  ++page_count_;
  ++kousyu_page_count_;
}

void PagePlan::add_photo(const std::string& photo, PageSink& sink) {
  // Collected photos begin with the project folder's own text: the rest is their relative path.
  std::string key = photo.starts_with(project_prefix_)
                        ? group_key_of_relative(std::string_view(photo).substr(project_prefix_.size()))
                        : group_key(path_of_utf8(photo), project_folder_);
  if (file_count_in_folder_ > 0 && file_count_in_folder_ % 3 == 0) end_album_page(sink);
  if (key != kousyu_) {
    display_kousyu_ = display_kousyu_of(key);
    if (file_count_in_folder_ % 3 != 0) end_album_page(sink);
    sink.title_page(display_kousyu_);
    file_count_in_folder_ = 0;
    sink.page_end();
    ++title_page_count_;
    kousyu_page_count_ = 0;
    kousyu_ = key;
  }
  sink.album_slot({&photo, display_kousyu_, file_count_in_folder_, kousyu_page_count_, file_count_total_});
  ++file_count_in_folder_;
  ++file_count_total_;
}

void PagePlan::finish(PageSink& sink) { end_album_page(sink); }

std::string count_info_line(int title_page_count, int page_count, int photo_count) {
  return "総ページ数: " + std::to_string(title_page_count + page_count) + " ページ (表紙ページ数: " +
         std::to_string(title_page_count) + " ページ / 中ページ数: " + std::to_string(page_count) +
         " ページ) / 総ファイル数 " + std::to_string(photo_count) + " 件\n\n";
}
