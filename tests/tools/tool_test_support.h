#pragma once
// What the folder-tool tests share: a host that records every call and answers from a
// script, JPEG files with a known EXIF date, and archives listed by an independent reader.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "tools/backup_archive.h"
#include "tools/restore_archive.h"
#include "tools/shoot_date_rename.h"

struct FileFilter {
  std::string name;     // "ZIP files"
  std::string pattern;  // "*.zip"
};

// A front end for folder-tool tests: it runs each tool as the window does (its question
// first, then the job, then its result), answers from a script and records every call.
struct RecordingToolHost : Host {
  bool answer = true;
  std::optional<std::filesystem::path> chosen;
  // Called after each status line is recorded, so a test can act in the middle of a run.
  std::function<void(const std::string&)> on_status;
  std::function<bool()> interrupt = [] { return false; };

  std::vector<std::string> statuses;
  std::vector<std::pair<std::string, std::string>> questions;
  std::vector<std::pair<std::string, std::string>> infos;
  std::vector<std::pair<std::string, std::string>> errors;
  std::vector<std::pair<std::string, std::string>> warnings;
  std::vector<std::filesystem::path> shown;
  std::vector<std::pair<std::size_t, std::size_t>> progress_calls;
  std::string chooser_title;
  std::vector<FileFilter> chooser_filters;
  // The front end's own answer: its chooser was cancelled or its question answered no, so the
  // tool never ran and the report it returns is an empty one.
  bool declined = false;

  RenameReport rename(const std::filesystem::path& project_folder);
  BackupReport backup(const std::filesystem::path& project_folder, const std::string& title_name);
  // The archive is `chosen`; none is a cancelled chooser.
  RestoreReport restore();

  void status(const std::string& text) override {
    statuses.push_back(text);
    if (on_status) on_status(text);
  }
  void progress(std::size_t done, std::size_t total) override {
    progress_calls.emplace_back(done, total);
  }
  bool stop_requested() override { return interrupt(); }

 private:
  bool ask(const std::string& title, const std::string& text) {
    questions.emplace_back(title, text);
    return answer;
  }
};

// A JPEG whose IFD0 holds DateTime "YYYY:MM:DD HH:MM:SS".
std::filesystem::path make_dated_jpeg(const std::filesystem::path& path,
                                      const std::string& exif_date_time);

// Local time to time_t, and setting a file's modification time to it.
std::time_t local_time(int year, int month, int day, int hour, int minute, int second);
void set_mtime(const std::filesystem::path& path, std::time_t t);

struct ListedMember {
  std::string name;
  unsigned flag_bits = 0;
  int method = -1;
  std::string date_time;  // "YYYY-MM-DD HH:MM:SS" from the ZIP date fields
  std::uint64_t size = 0;
};
// The members as Python's zipfile module reads them; fails the test when it cannot.
std::vector<ListedMember> list_with_python(const std::filesystem::path& archive);

// Every regular file below `root` (relative, "/" separators) with its bytes.
std::vector<std::pair<std::string, std::string>> tree_contents(const std::filesystem::path& root);
