/*
 * Runs the rename, backup and restore jobs with the recording host itself as their Host, so status
 * lines, progress and stop checks land on the object whose lists a test reads afterwards. Rename
 * and restore can end before their job starts, at a question, an unset choice or a failed scan;
 * the report then comes from here, not from the job. The free functions make inputs with known
 * dates and read results back from disk.
 */
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "platform/local_time.h"
#include "platform/path_text.h"
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Low byte first, as the "II" mark in the header promises: 0x0132 is written as 32 01.
void put_u16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void put_u32(std::string& out, std::uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

}  // namespace

RenameReport RecordingToolHost::rename(const fs::path& project_folder) {
  if (!ask("確認", rename_question)) {
    status(rename_declined_text);
    RenameReport report;
    // An interrupt that ended the question is a stop, not an answer.
    if (interrupt())
      report.end = End::stopped;
    else
      declined = true;
    return report;
  }
  const RenameReport report = rename_images_with_progress({project_folder}, *this);
  if (report.end == End::failed) errors.emplace_back("エラー", report.failure.text);
  if (report.end == End::done) {
    // A finished run can still hold failures: the text goes to errors if rename_failed_throughout
    // says so, to infos if there are none and to warnings otherwise. A stopped run adds no
    // message.
    if (rename_failed_throughout(report))
      errors.emplace_back("エラー", rename_report_text(report));
    else
      (report.failures.empty() ? infos : warnings).emplace_back("完了", rename_report_text(report));
  }
  return report;
}

BackupReport RecordingToolHost::backup(const fs::path& project_folder, const std::string& title_name) {
  const BackupReport report = create_zip_and_open_folder({project_folder, title_name}, *this);
  // Success and failure both go to infos under one title; a stopped run records nothing. An
  // existing archive counts as shown even after a failure.
  if (report.end == End::done || report.end == End::failed) {
    infos.emplace_back("バックアップファイル作成", report.end == End::done ? report.result_text : report.failure.text);
    if (report.archive_exists) shown.push_back(report.archive);
  }
  return report;
}

RestoreReport RecordingToolHost::restore() {
  chooser_title = "解凍するZIPファイルを選択してください";
  chooser_filters = {{"ZIP files", "*.zip"}, {"All files", "*.*"}};
  RestoreReport report;
  if (!chosen) {
    status(restore_cancelled_text);
    declined = true;
    return report;
  }
  const RestoreRequest request{*chosen};
  // The scan comes before the question because the question quotes its count; with nothing to
  // replace, none is asked.
  const RestoreScan scan = scan_restore(request, *this);
  if (scan.end == End::failed) {
    report.end = End::failed;
    report.failure = scan.failure;
    return report;
  }
  if (scan.replaced > 0 && !ask("確認", replace_question(scan.replaced))) {
    status(restore_cancelled_text);
    if (interrupt())
      report.end = End::stopped;
    else
      declined = true;
    return report;
  }
  return unzip_with_gui_status(request, *this);
}

fs::path make_dated_jpeg(const fs::path& path, const std::string& exif_date_time) {
  std::string value = exif_date_time;
  value.push_back('\0');
  // The explicit length keeps the two zero bytes.
  std::string app1("Exif\0\0", 6);
  app1 += "II";
  put_u16(app1, 42);
  put_u32(app1, 8);  // IFD0 right after the header
  put_u16(app1, 1);  // one entry
  put_u16(app1, 0x0132);  // DateTime
  put_u16(app1, 2);       // ASCII
  put_u32(app1, static_cast<std::uint32_t>(value.size()));
  // Offsets count from "II", not from the Exif prefix: 8 + 2 + 12 + 4 puts the value at 26. TIFF
  // keeps values of up to four bytes inside the entry, so the text with its closing zero must be
  // longer.
  put_u32(app1, 8 + 2 + 12 + 4);  // the value follows the IFD
  put_u32(app1, 0);               // no next IFD
  app1 += value;
  JpegOptions options;
  options.app1 = app1;
  fs::create_directories(path.parent_path());
  return make_jpeg(path, 32, 24, options);
}

std::time_t local_time(int year, int month, int day, int hour, int minute, int second) {
  return local_time_of(year, month, day, hour, minute, second);
}

void set_mtime(const fs::path& path, std::time_t t) {
  auto system_time = std::chrono::system_clock::from_time_t(t);
  fs::last_write_time(path, std::chrono::file_clock::from_sys(system_time));
}

std::vector<ListedMember> list_with_python(const fs::path& archive) {
  // The script sits in double quotes on the shell line, so it quotes with single ones. testzip
  // reads the members and checks their CRCs; a bad one gives exit code 3, which fails the
  // expectation below.
  static const char* script =
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1]) as z:\n"
      "    if z.testzip() is not None: sys.exit(3)\n"
      "    for i in z.infolist():\n"
      "        d = '%04d-%02d-%02d %02d:%02d:%02d' % i.date_time\n"
      "        sys.stdout.buffer.write(('%s\\t%d\\t%d\\t%s\\t%d\\n' % (i.filename, i.flag_bits,"
      " i.compress_type, d, i.file_size)).encode('utf-8'))\n";
  fs::path listing = archive;
  listing += ".listing";
  std::string command = "python3 -c \"" + std::string(script) + "\" '" + archive.string() +
                        "' > '" + listing.string() + "'";
  int rc = std::system(command.c_str());
  EXPECT_EQ(rc, 0) << "python3 could not read " << archive;
  std::vector<ListedMember> members;
  std::istringstream lines(read_file(listing));
  // Removed at once, so the listing does not turn up in a later walk of the archive's folder.
  fs::remove(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    ListedMember m;
    std::string flag, method, size;
    std::getline(fields, m.name, '\t');
    std::getline(fields, flag, '\t');
    std::getline(fields, method, '\t');
    std::getline(fields, m.date_time, '\t');
    std::getline(fields, size, '\t');
    m.flag_bits = static_cast<unsigned>(std::stoul(flag));
    m.method = std::stoi(method);
    m.size = std::stoull(size);
    members.push_back(m);
  }
  return members;
}

std::vector<std::pair<std::string, std::string>> tree_contents(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    files.emplace_back(generic_utf8_of(entry.path().lexically_relative(root)), read_file(entry.path()));
  }
  // Directory iteration has no fixed order; sorting by path makes two trees comparable with ==.
  std::sort(files.begin(), files.end());
  return files;
}
