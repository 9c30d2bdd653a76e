#include "tools/restore_archive.h"

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/free_space.h"
#include "platform/path_text.h"
#include "platform/system_reason.h"
#include "platform/temporary_file.h"
#include "tools/member_path.h"
#include "tools/progress_text.h"
#include "tools/zip_archive.h"
#include "tools/zip_layout.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "'" + utf8_of(path) + "'"; }

// Creates the folders of `components` below `dest` one by one. Every component that already
// exists must be a real folder: a link there could lead anywhere.
fs::path make_folders(const fs::path& dest, const std::vector<std::string>& components,
                      std::size_t count) {
  fs::path current = dest;
  for (std::size_t i = 0; i < count; ++i) {
    current /= path_of_utf8(components[i]);
    std::error_code ec;
    fs::file_status status = fs::symlink_status(current, ec);
    if (fs::is_symlink(status))
      throw std::runtime_error(quoted(current) + " はシンボリックリンクです。リンク先には書き込みません");
    if (!fs::exists(status)) {
      if (!fs::create_directory(current, ec) && ec)
        throw std::runtime_error("フォルダを作成できません: " + quoted(current) + ": " + system_reason(ec));
    } else if (!fs::is_directory(status)) {
      throw std::runtime_error("フォルダを作成できません: " + quoted(current) + ": 同じ名前のファイルがあります");
    }
  }
  return current;
}

// The user's interrupt, met between two members or two chunks of one.
struct Stopped {};

void write_member(const ZipReader& reader, std::uint64_t index, std::uint64_t declared_size,
                  const fs::path& target, const std::function<bool()>& cancelled) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(target, ec);
  if (fs::is_symlink(status))
    throw std::runtime_error(quoted(target) + " はシンボリックリンクです。リンク先には書き込みません");
  if (fs::is_directory(status))
    throw std::runtime_error("ファイルに書き込めません: " + quoted(target) + ": 同じ名前のフォルダがあります");

  // Opened first, so an encrypted member leaves no empty file behind.
  ZipReader::Member member = reader.open_member(index);
  // Written beside the target and moved onto it once complete: a damaged member neither leaves
  // a truncated file that could pass for the real one nor destroys the file that was there.
  try {
    TemporaryFile partial(target.parent_path());
    std::vector<char> buffer(1 << 16);
    std::uint64_t written = 0;
    while (std::size_t got = member.read(buffer.data(), buffer.size())) {
      if (cancelled && cancelled()) throw Stopped{};
      written += got;
      // The free space was checked against the declared sizes: no member may grow past its own.
      if (written > declared_size)
        throw std::runtime_error("展開後のサイズが宣言されたサイズ (" + std::to_string(declared_size) +
                                 " バイト) を超えています");
      partial.write(std::string_view(buffer.data(), got));
    }
    partial.move_onto(target);
  } catch (const std::system_error& e) {
    throw std::runtime_error("ファイルに書き込めません: " + quoted(target) + ": " + system_reason(e.code()));
  }
}

// Refuses, before anything is written, an archive whose members share their data (a few
// kilobytes that would unpack to gigabytes) or whose declared contents do not fit the folder.
void check_archive_limits(const std::vector<MemberSpan>& spans, const fs::path& dest_folder) {
  if (auto overlap = overlapping_members(spans))
    throw std::runtime_error("ZIPファイルのエントリが重なり合っています: " + overlap->first.name + ", " +
                             overlap->second.name);
  std::uint64_t total = 0;
  for (const MemberSpan& span : spans)
    total = span.size > UINT64_MAX - total ? UINT64_MAX : total + span.size;
  std::error_code ec;
  const std::uintmax_t available = free_space(dest_folder, ec);
  if (ec) throw std::runtime_error("空き容量を確認できません: " + quoted(dest_folder) + ": " + system_reason(ec));
  if (total > available)
    throw std::runtime_error("空き容量が足りません: 展開後の合計 " + std::to_string(total) + " バイト、空き " +
                             std::to_string(available) + " バイト");
}

// Where a file member goes: below `dest`, by its cut-down name; nothing for a folder member
// or a name with nothing left.
std::optional<fs::path> file_member_target(const std::string& name, const fs::path& dest) {
  if (is_folder_member(name)) return std::nullopt;
  const std::vector<std::string> components = member_path_components(name);
  if (components.empty()) return std::nullopt;
  fs::path target = dest;
  for (const std::string& component : components) target /= path_of_utf8(component);
  return target;
}

// The existing files that the members would replace, each counted once.
std::uint64_t replaced_file_count(const ZipReader& reader, std::uint64_t n, const fs::path& dest) {
  std::set<fs::path> replaced;
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::optional<fs::path> target = file_member_target(reader.member_name(i), dest);
    std::error_code ec;
    if (target && fs::is_regular_file(fs::symlink_status(*target, ec))) replaced.insert(*target);
  }
  return replaced.size();
}

}  // namespace

std::string replace_question(std::uint64_t count) {
  return std::to_string(count) + " 個の既存のファイルを置き換えます。よろしいですか？";
}

ExtractionInterrupted::ExtractionInterrupted(std::uint64_t i, std::uint64_t n)
    : std::runtime_error(interruption_text(i, n)) {}

namespace {

std::string extract_progress_text(std::uint64_t i, std::uint64_t n) {
  return "解凍中: " + std::to_string(whole_percent(i, n)) + "% (" + std::to_string(i) + "/" +
         std::to_string(n) + "枚目)";
}

}  // namespace

namespace {

// The archive itself, when it is a file that can be read to its end: a FIFO or a device would
// block the reading or never end it.
const fs::path& regular_archive(const fs::path& zip_path) {
  std::error_code ec;
  const fs::file_status status = fs::status(zip_path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw std::runtime_error("ZIPファイルを開けません: 通常のファイルではありません: " + quoted(zip_path));
  return zip_path;
}

// An archive opened for extraction into `dest_folder`, once its members have passed the limits.
struct CheckedArchive {
  CheckedArchive(const fs::path& zip_path, const fs::path& dest_folder)
      : reader(regular_archive(zip_path)), n(reader.member_count()), spans(member_spans(zip_path)) {
    if (spans.size() != n) throw std::runtime_error("ZIPファイルの目次を読めません: エントリの数が合いません");
    check_archive_limits(spans, dest_folder);
  }

  ZipReader reader;
  std::uint64_t n;
  std::vector<MemberSpan> spans;
};

}  // namespace

ArchiveScan scan_archive(const fs::path& zip_path, const fs::path& dest_folder) {
  const CheckedArchive archive(zip_path, dest_folder);
  return {archive.n, replaced_file_count(archive.reader, archive.n, dest_folder)};
}

std::uint64_t extract_archive(const fs::path& zip_path, const fs::path& dest_folder,
                              const std::function<void(std::uint64_t, std::uint64_t)>& extracted,
                              const std::function<bool()>& cancelled) {
  const CheckedArchive archive(zip_path, dest_folder);
  const ZipReader& reader = archive.reader;
  const std::uint64_t n = archive.n;
  const std::vector<MemberSpan>& spans = archive.spans;
  for (std::uint64_t i = 0; i < n; ++i) {
    if (cancelled && cancelled()) throw ExtractionInterrupted(i + 1, n);
    const std::string name = reader.member_name(i);
    const std::vector<std::string> components = member_path_components(name);
    try {
      if (is_folder_member(name)) {
        make_folders(dest_folder, components, components.size());
      } else if (!components.empty()) {
        fs::path folder = make_folders(dest_folder, components, components.size() - 1);
        write_member(reader, i, spans[i].size, folder / path_of_utf8(components.back()), cancelled);
      }
    } catch (const Stopped&) {
      throw ExtractionInterrupted(i + 1, n);
    } catch (const std::exception& e) {
      throw std::runtime_error(name + ": " + e.what());
    }
    extracted(i + 1, n);
  }
  return n;
}

RestoreScan scan_restore(const RestoreRequest& request, Host& host) {
  RestoreScan scan;
  try {
    const fs::path archive = absolute_path(request.archive);
    scan.replaced = scan_archive(archive, archive.parent_path()).replaced;
  } catch (const std::exception& e) {
    scan.end = End::failed;
    scan.failure.text = e.what();
    host.status("エラーが発生しました: " + scan.failure.text);
  }
  return scan;
}

RestoreReport unzip_with_gui_status(const RestoreRequest& request, Host& host) {
  RestoreReport report;
  try {
    const fs::path archive = absolute_path(request.archive);
    std::uint64_t count = extract_archive(
        archive, archive.parent_path(),
        [&host](std::uint64_t i, std::uint64_t n) {
          host.progress(static_cast<std::size_t>(i), static_cast<std::size_t>(n));
          host.status(extract_progress_text(i, n));
        },
        [&host] { return host.stop_requested(); });
    if (count == 0) {
      host.status("完了（空のZIPファイル）");
      report.end = End::nothing_to_do;
    } else {
      host.status("解凍が正常に完了しました！");
      report.end = End::done;
    }
  } catch (const ExtractionInterrupted& e) {
    // The member being written is gone; the members before it stay.
    report.end = End::stopped;
    host.status(e.what());
  } catch (const std::exception& e) {
    report.end = End::failed;
    report.failure.text = e.what();
    host.status("エラーが発生しました: " + report.failure.text);
  }
  return report;
}
