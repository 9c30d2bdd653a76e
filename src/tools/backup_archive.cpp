/*
 * Packs a project folder into a zip archive beside it and reports how that ended.
 * create_zip_and_open_folder checks the folder, derives the archive's path and hands the work to
 * write_backup_archive, which walks the whole folder before it opens the writer, adds the files
 * one by one and commits last. Failures of that work travel as exceptions up to the command, which
 * turns them into the report's end and text; the host receives progress and is asked for a stop
 * through two callbacks.
 */
#include "tools/backup_archive.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "platform/path_text.h"
#include "platform/system_reason.h"
#include "platform/temporary_file.h"
#include "text/file_names.h"
#include "tools/folder_walk.h"
#include "tools/progress_text.h"
#include "tools/zip_archive.h"

namespace fs = std::filesystem;

namespace {

// "/a/b/" names the same folder as "/a/b", whose last component is its name.
fs::path normalised_folder(const fs::path& folder) { return absolute_path(folder); }

std::time_t modification_time(const fs::path& file) {
  auto file_time = fs::last_write_time(file);
  auto system_time = std::chrono::file_clock::to_sys(file_time);
  // to_time_t takes only the system clock's own duration, which the file clock's need not match,
  // hence the cast.
  return std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(system_time));
}

std::string compress_progress_text(std::size_t i, std::size_t n) {
  return "圧縮中: " + std::to_string(whole_percent(i, n)) + "% (" + std::to_string(i) + "/" +
         std::to_string(n) + "枚目)";
}

}  // namespace

fs::path backup_archive_path(const fs::path& project_folder, const std::string& title_name) {
  // Without this step "/a/b/" would have an empty last component and "/a/b" as its parent, and the
  // archive would land inside the folder.
  fs::path folder = normalised_folder(project_folder);
  std::string name = safe_file_name_part(title_name) + "_Backupfile_(" +
                     safe_file_name_part(utf8_of(folder.filename())) + ").zip";
  return folder.parent_path() / path_of_utf8(name);
}

std::vector<fs::path> write_backup_archive(const fs::path& project_folder, const fs::path& archive,
                                           const std::function<void(std::size_t, std::size_t)>& stored,
                                           const std::function<bool()>& cancelled) {
  const fs::path folder = normalised_folder(project_folder);
  const fs::path base = folder.parent_path();
  // A backup that silently misses part of the project would be trusted all the same.
  auto unreadable = [](const fs::path& path, const std::error_code& ec) {
    // The exception leaves collect_files as well, so the first unreadable entry ends the walk.
    throw std::runtime_error(unreadable_file_text(path, system_reason(ec)));
  };
  std::vector<fs::path> left_out;
  std::vector<fs::path> files = collect_files(
      folder,
      [&](const fs::directory_entry& entry) {
        // Files that another run of ours is still writing are not part of the project.
        if (is_temporary_file_name(entry.path().filename())) return false;
        // Asked anew, not from the listing: a file that cannot be examined cannot be stored.
        std::error_code ec;
        const fs::file_status status = fs::status(entry.path(), ec);
        if (ec && ec != std::errc::no_such_file_or_directory) unreadable(entry.path(), ec);
        if (fs::is_regular_file(status)) return true;
        // A dangling link ends up here, its no_such_file_or_directory let through above; a link to
        // a regular file was already accepted, since status follows links.
        left_out.push_back(relative_to(entry.path(), base));
        return false;
      },
      unreadable);
  if (files.empty()) throw std::runtime_error("圧縮するファイルがフォルダ内にありません。");

  const std::size_t n = files.size();
  // Opened after the walk, so an unreadable or empty folder fails before an archive is begun.
  ZipWriter writer(archive, cancelled);
  for (std::size_t i = 1; i <= n; ++i) {
    const fs::path& file = files[i - 1];
    // For the folder /a/b, the file /a/b/c/d.jpg is stored as b/c/d.jpg, so extracting in /a gives
    // the folder b again.
    const std::string member = generic_utf8_of(relative_to(file, base));
    writer.add_file(file, member, modification_time(file), [&stored, i, n] { stored(i, n); });
  }
  writer.commit();
  return left_out;
}

BackupReport create_zip_and_open_folder(const BackupRequest& request, Host& host) {
  const fs::path& project_folder = request.project_folder;
  BackupReport report;
  std::error_code ec;
  // With the error code, a folder that cannot be examined does not throw; it counts as not there.
  if (project_folder.empty() || !fs::is_directory(project_folder, ec)) {
    report.end = End::nothing_to_do;
    return report;
  }
  report.archive = backup_archive_path(project_folder, request.title_name);

  try {
    host.status("ファイルをスキャン中...");
    report.left_out = write_backup_archive(
        project_folder, report.archive,
        [&host](std::size_t i, std::size_t n) {
          host.progress(i, n);
          host.status(compress_progress_text(i, n));
        },
        [&host] { return host.stop_requested(); });
    report.end = End::done;
    report.result_text = "圧縮完了: " + utf8_of(report.archive);
    for (const fs::path& entry : report.left_out)
      report.result_text += "\n除外（通常のファイルではありません）: " + generic_utf8_of(entry);
  } catch (const ZipCancelled&) {
    // The interrupt ends the command at once; the archive in the making is gone and an
    // earlier one stays.
    report.end = End::stopped;
    // Returning here skips the check at the end, so archive_exists stays false after a stop.
    host.status(interrupted_text);
    return report;
  } catch (const std::exception& e) {
    report.end = End::failed;
    report.failure.text = std::string("エラーが発生しました: ") + e.what();
  }

  host.status(report.end == End::done ? report.result_text : report.failure.text);
  report.archive_exists = fs::exists(report.archive, ec);
  return report;
}
