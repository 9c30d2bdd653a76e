// Stand-in so the window builds and runs before the ledger job lands: it walks the photos and
// counts pages like the job, and a create run only reports its progress (no PDF is drawn).
// The job's own implementation replaces this file.
#include "ledger/ledger_job.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <vector>

#include "ledger/project_file.h"

namespace fs = std::filesystem;

namespace {
std::string utf8_text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}
fs::path utf8_path(const std::string& text) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}
}  // namespace

namespace {

bool looks_like_photo(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* ext : {".jpg", ".jpeg", ".heic"})
    if (name.size() >= std::string(ext).size() && name.ends_with(ext)) return true;
  return false;
}

std::vector<fs::path> collect(const fs::path& dir) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec)) {
    const std::string name = utf8_text(it->path().filename());
    if (it->is_directory()) {
      if (name.starts_with("_")) it.disable_recursion_pending();
    } else if (looks_like_photo(name)) {
      found.push_back(it->path());
    }
  }
  std::sort(found.begin(), found.end(),
            [](const fs::path& a, const fs::path& b) { return utf8_text(a) < utf8_text(b); });
  return found;
}

}  // namespace

JobOutcome create_file_list(const JobRequest& request, JobHost& host) {
  JobOutcome outcome;
  const bool create = request.calcflag == create_run;
  if (create) host.disable_inputs_for_create_run();
  const EntrySnapshot snapshot = host.entry_snapshot();
  host.store_job_settings(snapshot.sekousya, host.shoot_date_checked());
  try {
    write_project_file(request.memory_file_name, request.labels, snapshot, host.shoot_date_checked());
  } catch (const std::exception&) {
    outcome.end = JobOutcome::End::preparation_failed;
    if (create) host.enable_inputs_after_create_run();
    host.job_finished();
    return outcome;
  }
  host.show_stop_caption();
  std::string selected = host.work_type_text();
  if (selected == all_work_types) selected.clear();
  const auto underscore = selected.find('_');
  outcome.kousyu_mei = underscore == std::string::npos ? selected : selected.substr(underscore + 1);
  host.set_kousyu_field(outcome.kousyu_mei);
  const fs::path target = selected.empty() ? request.project_folder
                                           : request.project_folder / utf8_path(selected);
  const auto photos = collect(target);
  outcome.photo_count = static_cast<int>(photos.size());
  if (photos.empty()) {
    host.show_info("完了", "指定されたフォルダ配下にJPEGファイルはありません。");
    outcome.end = JobOutcome::End::no_photos;
  } else {
    std::string kousyu = "___INIT_VALUE___";
    int in_folder = 0;
    for (std::size_t i = 0; i < photos.size(); ++i) {
      if (host.abort_requested()) {
        if (host.ask_yes_no("中断確認", "集計を中止しますか？")) {
          outcome.end = JobOutcome::End::stopped;
          break;
        }
        host.clear_abort_request();
      }
      const fs::path rel = photos[i].lexically_relative(request.project_folder);
      const std::string key = rel.has_parent_path() ? utf8_text(*rel.begin()) : std::string();
      if (in_folder > 0 && in_folder % 3 == 0) ++outcome.page_count;
      if (key != kousyu) {
        if (in_folder % 3 != 0) ++outcome.page_count;
        in_folder = 0;
        ++outcome.title_page_count;
        kousyu = key;
      }
      if (create) {
        host.status(std::to_string(i + 1) + "/" + std::to_string(photos.size()) + " " +
                    utf8_text(photos[i].filename()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
      ++in_folder;
    }
    outcome.kousyu = kousyu;
    if (outcome.end != JobOutcome::End::stopped) {
      ++outcome.page_count;
      const int total = outcome.title_page_count + outcome.page_count;
      const std::string pages = "総ページ数: " + std::to_string(total) + " ページ (表紙ページ数: " +
                                std::to_string(outcome.title_page_count) + " ページ / 中ページ数: " +
                                std::to_string(outcome.page_count) + " ページ)";
      if (create)
        host.show_info("完了", pages + "\n\n総ファイル数: " + std::to_string(photos.size()) + " 件");
      else
        host.set_info_line(pages + " / 総ファイル数 " + std::to_string(photos.size()) + " 件\n\n");
    }
  }
  if (create) host.enable_inputs_after_create_run();
  host.job_finished();
  return outcome;
}
