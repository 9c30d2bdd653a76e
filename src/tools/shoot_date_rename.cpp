#include "tools/shoot_date_rename.h"

#include <cerrno>
#include <vector>

#include "photo/exif_date.h"
#include "platform/path_text.h"
#include "platform/system_reason.h"
#include "project/photo_entry_renames.h"
#include "project/project_file.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "tools/folder_walk.h"
#include "tools/progress_text.h"
#include "tree/photo_tree.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t date_digits = 14;
// The final message names this many failures; a list longer than a screen helps nobody.
constexpr std::size_t named_failures = 20;

bool name_taken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string not_found_reason() { return system_reason(ENOENT); }

// The entries of the photos renamed so far move with them; a failure is told with the photos'.
// A wait for the project file is told, and not ended by a stop: the photos have their new
// names already, and their entries are to follow.
void carry_entries(const fs::path& project_folder, const std::vector<RenamedPhoto>& renamed, RenameReport& report,
                   Host& host) {
  if (renamed.empty()) return;
  ProjectFileWait wait;
  wait.waiting = [&host](const std::string& text) { host.waiting(text); };
  try {
    carry_photo_entries(project_folder, renamed, wait);
  } catch (const std::exception& e) {
    report.failures.push_back({project_file_name, e.what()});
  }
}

}  // namespace

bool has_shoot_date_prefix(std::string_view stem) {
  std::u32string s = utf8_to_u32(stem);
  if (s.size() < date_digits) return false;
  for (std::size_t i = 0; i < date_digits; ++i)
    if (!is_unicode_decimal_digit(s[i])) return false;
  // An underscore that is not the last character.
  for (std::size_t i = date_digits; i + 1 < s.size(); ++i)
    if (s[i] == U'_') return true;
  return false;
}

std::string shoot_date_name(std::string_view date, std::string_view stem, std::string_view ext,
                            int k) {
  std::string name = std::string(date) + shoot_date_marks + std::string(stem);
  if (k > 0) name += "_" + std::to_string(k);
  return name + std::string(ext);
}

std::string rename_progress_text(std::size_t i, std::size_t n) {
  return "[" + std::to_string(i) + "/" + std::to_string(n) + "] (" + one_decimal_percent(i, n) +
         "%)";
}

std::string rename_result_text(const std::vector<RenameFailure>& failures) {
  const std::string done = "撮影日時を付加しました";
  if (failures.empty()) return done;
  std::string text = done + "（" + std::to_string(failures.size()) + " 件は変更できませんでした）";
  for (std::size_t i = 0; i < failures.size() && i < named_failures; ++i)
    text += "\n" + failures[i].name + ": " + failures[i].reason;
  if (failures.size() > named_failures) text += "\nほか " + std::to_string(failures.size() - named_failures) + " 件";
  return text;
}

RenameReport rename_images_with_progress(const RenameRequest& request, Host& host) {
  const fs::path& project_folder = request.project_folder;
  RenameReport report;

  // The whole list comes first, so renamed files are never met again.
  std::vector<fs::path> photos =
      collect_files(project_folder, [](const fs::directory_entry& entry) {
        return is_photo_file(utf8_of(entry.path().filename()));
      });
  if (photos.empty()) {
    host.status("対象ファイル（jpg, jpeg, heic）が見つかりませんでした。");
    report.end = RenameReport::End::no_photos;
    return report;
  }

  const std::size_t n = photos.size();
  // The project file's entries follow their photos; when they could not, no photo is renamed.
  std::vector<std::string> entry_paths;
  for (const fs::path& photo : photos) entry_paths.push_back(entry_path_of(project_folder, photo));
  bool carries_entries = false;
  try {
    carries_entries = has_entries_for(project_folder, entry_paths);
    if (carries_entries) check_project_file_writable(project_folder);
  } catch (const std::exception& e) {
    report.failure = std::string(project_file_name) + " に書き込めないため、ファイル名を変更しませんでした: " + e.what();
    host.status(report.failure);
    report.end = RenameReport::End::failed;
    return report;
  }
  std::vector<RenamedPhoto> renamed;

  // Ctrl+C is looked at before each photo and right before its rename: the photo being
  // handled and every later one stay untouched.
  auto stopped_at = [&](std::size_t i) {
    if (!host.stop_requested()) return false;
    host.status(interruption_text(i, n));
    report.end = RenameReport::End::interrupted;
    return true;
  };
  for (std::size_t i = 1; i <= n; ++i) {
    if (stopped_at(i)) {
      carry_entries(project_folder, renamed, report, host);
      return report;
    }
    const fs::path& photo = photos[i - 1];
    const std::string name = utf8_of(photo.filename());
    const std::string stem = utf8_of(photo.stem());
    const std::string progress = rename_progress_text(i, n);

    if (has_shoot_date_prefix(stem)) {
      ++report.skipped;
      host.progress(i, n);
      host.status(progress + " スキップ: " + name);
      continue;
    }

    const std::string date = get_exif_datetime(photo, ShootDateForm::compact);
    std::string failure;
    if (date.empty()) {
      // No date, not even the file's times: it vanished, or it is no regular file.
      failure = name_taken(photo) ? "撮影日時を読めません" : not_found_reason();
    } else {
      const std::string ext = utf8_of(photo.extension());
      fs::path target;
      for (int k = 0;; ++k) {
        target = photo.parent_path() / path_of_utf8(shoot_date_name(date, stem, ext, k));
        if (!name_taken(target)) break;
      }
      if (stopped_at(i)) {
        carry_entries(project_folder, renamed, report, host);
        return report;
      }
      std::error_code ec;
      fs::rename(photo, target, ec);
      if (ec)
        failure = system_reason(ec);
      else if (carries_entries)
        renamed.push_back({entry_paths[i - 1], entry_path_of(project_folder, target)});
    }
    if (failure.empty())
      ++report.renamed;
    else
      report.failures.push_back({name, failure});
    host.progress(i, n);
    host.status(progress + (failure.empty() ? " 変更成功: " : " 変更失敗: ") + name);
  }

  carry_entries(project_folder, renamed, report, host);
  host.status("撮影日時を付加しました");
  report.end = RenameReport::End::finished;
  return report;
}
