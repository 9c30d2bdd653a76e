#include "tools/shoot_date_rename.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>
#include <optional>
#include <set>
#include <vector>

#include "photo/exif_date.h"
#include "platform/folder_lock.h"
#include "platform/kill_point.h"
#include "platform/path_text.h"
#include "platform/plain_entry.h"
#include "platform/system_reason.h"
#include "project/photo_entry_renames.h"
#include "project/project_file.h"
#include "text/file_names.h"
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

// What the run does with one photo, decided before the first rename.
struct Plan {
  bool skipped = false;  // its name carries a date already
  bool kept = false;     // one name in NFC with another photo that has an entry
  std::string failure;   // why it keeps its name
  fs::path target;
};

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

namespace {

std::string failure_lines(const std::vector<RenameFailure>& failures) {
  std::string text;
  for (std::size_t i = 0; i < failures.size() && i < named_failures; ++i)
    text += "\n" + (failures[i].name.empty() ? "" : failures[i].name + ": ") + failures[i].reason;
  if (failures.size() > named_failures) text += "\nほか " + std::to_string(failures.size() - named_failures) + " 件";
  return text;
}

std::string failed_throughout_text(const RenameReport& report) {
  // Two photos of one name in NFC share one line.
  const std::string n = std::to_string(std::max(report.unrenamed, report.failures.size()));
  return n + " 件中 " + n + " 件を変更できませんでした";
}

}  // namespace

std::string rename_result_text(const std::vector<RenameFailure>& failures) {
  const std::string done = "撮影日時を付加しました";
  if (failures.empty()) return done;
  return done + "（" + std::to_string(failures.size()) + " 件は変更できませんでした）" + failure_lines(failures);
}

bool rename_failed_throughout(const RenameReport& report) { return report.renamed == 0 && !report.failures.empty(); }

std::string rename_report_text(const RenameReport& report) {
  if (!rename_failed_throughout(report)) return rename_result_text(report.failures);
  return failed_throughout_text(report) + failure_lines(report.failures);
}

RenameReport rename_images_with_progress(const RenameRequest& request, Host& host) {
  const fs::path& project_folder = request.project_folder;
  RenameReport report;

  // The whole list comes first, so renamed files are never met again.
  std::vector<fs::path> photos =
      collect_files(project_folder, [](const fs::directory_entry& entry) {
        return is_photo_file(utf8_of(entry.path().filename()));
      });
  // The ledger's order: the relative path with a backslash between names, compared by bytes.
  std::vector<std::pair<std::string, fs::path>> listed;
  for (fs::path& photo : photos) {
    std::string key = entry_path_of(project_folder, photo);
    std::replace(key.begin(), key.end(), '/', '\\');
    listed.emplace_back(std::move(key), std::move(photo));
  }
  std::sort(listed.begin(), listed.end());
  for (std::size_t i = 0; i < listed.size(); ++i) photos[i] = std::move(listed[i].second);
  if (photos.empty()) {
    host.status("対象ファイル（jpg, jpeg, heic）が見つかりませんでした。");
    report.end = End::nothing_to_do;
    return report;
  }

  const std::size_t n = photos.size();
  const fs::path project_file = project_folder / path_of_utf8(project_file_name);
  auto fail = [&](const std::string& reason) {
    report.failure.text = std::string(project_file_name) + " に書き込めないため、ファイル名を変更しませんでした: " + reason;
    host.status(report.failure.text);
    report.end = End::failed;
    return report;
  };
  std::vector<std::string> entry_paths;
  for (const fs::path& photo : photos) entry_paths.push_back(entry_path_of(project_folder, photo));
  std::set<std::string> entries;  // in NFC
  try {
    entries = entry_names_in(project_folder);
  } catch (const std::exception& e) {
    return fail(e.what());
  }

  // Photos that are one name in NFC would have their entries mixed up: they keep their names.
  std::vector<Plan> plan(n);
  std::map<std::string, std::vector<std::size_t>> same_name;
  for (std::size_t i = 0; i < n; ++i) same_name[nfc(entry_paths[i])].push_back(i);
  for (const auto& [name, group] : same_name) {
    if (group.size() < 2 || entries.count(name) == 0) continue;
    for (std::size_t i : group) plan[i].kept = true;
    report.failures.push_back({"", "「" + utf8_of(photos[group[0]].filename()) + "」と「" +
                                       utf8_of(photos[group[1]].filename()) +
                                       "」は同じ名前として扱われるため、項目を移しませんでした"});
  }

  // Every new name is chosen before the first rename, for the journal. A name is taken by a
  // file, by an entry (a left-over one would become the photo's) or by an earlier photo's plan.
  std::set<std::string> planned_names;
  std::vector<RenamedPhoto> planned;
  bool carries_entries = false;
  for (std::size_t i = 0; i < n; ++i) {
    const fs::path& photo = photos[i];
    const std::string stem = utf8_of(photo.stem());
    if (plan[i].kept) continue;
    if (has_shoot_date_prefix(stem)) {
      plan[i].skipped = true;
      continue;
    }
    const std::string date = get_exif_datetime(photo, ShootDateForm::compact);
    if (date.empty()) {
      // No date, not even the file's times: it vanished, or it is no regular file.
      plan[i].failure = name_taken(photo) ? "撮影日時を読めません" : not_found_reason();
      continue;
    }
    const std::string ext = utf8_of(photo.extension());
    for (int k = 0;; ++k) {
      plan[i].target = photo.parent_path() / path_of_utf8(shoot_date_name(date, stem, ext, k));
      const std::string key = nfc(entry_path_of(project_folder, plan[i].target));
      if (!name_taken(plan[i].target) && entries.count(key) == 0 && planned_names.insert(key).second) break;
    }
    if (!name_fits_file_system(utf8_of(plan[i].target.filename()))) {
      plan[i].failure = system_reason(ENAMETOOLONG);
      continue;
    }
    planned.push_back({entry_paths[i], entry_path_of(project_folder, plan[i].target)});
    carries_entries = carries_entries || entries.count(nfc(entry_paths[i])) != 0;
  }

  // The entries follow their photos: before the first rename the project file is proved
  // writable and the journal written; when either fails, no photo is renamed.
  std::optional<FileLock> renaming;
  if (carries_entries) {
    ProjectFileWait wait;
    wait.waiting = [&host](const std::string& text) { host.waiting(text); };
    wait.stop = [&host] { return host.stop_requested(); };
    try {
      renaming.emplace(take_renaming_lock(project_file, wait));
      begin_rename_journal(project_file, planned, wait);
    } catch (const ProjectFileWaitStopped&) {
      host.status(interruption_text(1, n));
      report.end = End::stopped;
      return report;
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }
  std::vector<RenamedPhoto> renamed;
  // The entries' write comes after the renaming lock is let go, so it completes the journal.
  auto finish = [&] {
    kill_point("rename-after-renames");
    renaming.reset();
    if (carries_entries) carry_entries(project_folder, renamed, report, host);
  };

  // Ctrl+C is looked at before each photo and right before its rename: the photo being
  // handled and every later one stay untouched.
  auto stopped_at = [&](std::size_t i) {
    if (!host.stop_requested()) return false;
    host.status(interruption_text(i, n));
    report.end = End::stopped;
    return true;
  };
  for (std::size_t i = 1; i <= n; ++i) {
    if (stopped_at(i)) {
      finish();
      return report;
    }
    const fs::path& photo = photos[i - 1];
    const Plan& step = plan[i - 1];
    const std::string name = utf8_of(photo.filename());
    const std::string progress = rename_progress_text(i, n);

    if (step.skipped) {
      ++report.skipped;
      host.progress(i, n);
      host.status(progress + " スキップ: " + name);
      continue;
    }

    std::string failure = step.failure;
    if (step.kept) {
      failure = "-";  // told once for both photos
    } else if (failure.empty()) {
      if (stopped_at(i)) {
        finish();
        return report;
      }
      // A file that took the name since the plan is not overwritten.
      std::error_code ec;
      if (name_taken(step.target))
        failure = system_reason(EEXIST);
      else
        rename_entry(photo, step.target, ec);
      if (ec) failure = system_reason(ec);
      if (failure.empty()) {
        renamed.push_back({entry_paths[i - 1], entry_path_of(project_folder, step.target)});
        if (renamed.size() == 1) kill_point("rename-after-rename");
      }
    }
    if (failure.empty())
      ++report.renamed;
    else
      ++report.unrenamed;
    if (!failure.empty() && !step.kept) report.failures.push_back({name, failure});
    host.progress(i, n);
    host.status(progress + (failure.empty() ? " 変更成功: " : " 変更失敗: ") + name);
  }

  finish();
  host.status(rename_failed_throughout(report) ? failed_throughout_text(report) : "撮影日時を付加しました");
  report.end = End::done;
  return report;
}
