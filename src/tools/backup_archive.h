#pragma once
// The backup archive of a project folder, beside it, and the menu command that makes it.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/job_end.h"

// "{title}_Backupfile_({folder name}).zip" in the project folder's parent; both parts are
// made safe for a file name.
std::filesystem::path backup_archive_path(const std::filesystem::path& project_folder,
                                          const std::string& title_name);

// Stores every regular file under the project folder (walk order, no folder members) in a new
// archive at `archive`, named relative to the folder's parent with "/"; `stored(i, n)` follows
// each file. FIFOs, sockets, devices and dangling links hold no data: they are left out and
// returned, relative to the folder's parent. A folder or file that cannot be read fails the
// backup. Throws std::runtime_error with the failure's text (ZipCancelled once `cancelled`
// returned true); an earlier archive of that name is then left as it was.
std::vector<std::filesystem::path> write_backup_archive(
    const std::filesystem::path& project_folder, const std::filesystem::path& archive,
    const std::function<void(std::size_t i, std::size_t n)>& stored,
    const std::function<bool()>& cancelled = {});

struct BackupRequest {
  std::filesystem::path project_folder;
  std::string title_name;  // the project's title caption, for the archive's name
};

struct BackupReport {
  End end = End::done;  // nothing_to_do: the project folder is not there
  std::filesystem::path archive;
  bool archive_exists = false;  // a file lies there: the new archive, or an earlier one after a failure
  std::string result_text;      // done: what the front end shows, the archive and what was left out
  JobFailure failure;           // failed: what the front end shows instead
  std::vector<std::filesystem::path> left_out;  // entries that are no regular files
};

// The menu command: scans, compresses with progress texts and ends with the result in the
// status line; the front end then shows it and the archive in the file manager. A project
// folder that is not there ends it silently; so does a stop request, which leaves the earlier
// archive and nothing else.
BackupReport create_zip_and_open_folder(const BackupRequest& request, Host& host);
