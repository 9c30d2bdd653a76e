#include "tools/restore_archive.h"

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "text/path_text.h"
#include "tools/member_path.h"
#include "tools/progress_text.h"
#include "tools/zip_archive.h"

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
      throw std::runtime_error(quoted(current) + " is a symbolic link; nothing is written through it");
    if (!fs::exists(status)) {
      if (!fs::create_directory(current, ec) && ec)
        throw std::runtime_error("cannot create folder " + quoted(current) + ": " + ec.message());
    } else if (!fs::is_directory(status)) {
      throw std::runtime_error("cannot create folder " + quoted(current) + ": a file of that name exists");
    }
  }
  return current;
}

// A free name beside `target` for the member's data until it is complete; short, so that a
// member whose name is as long as a name can be still fits.
fs::path partial_path_for(const fs::path& target) {
  for (int k = 0;; ++k) {
    fs::path candidate = target;
    candidate.replace_filename(".restoring" + (k > 0 ? std::to_string(k) : ""));
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

void write_member(const ZipReader& reader, std::uint64_t index, const fs::path& target) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(target, ec);
  if (fs::is_symlink(status))
    throw std::runtime_error(quoted(target) + " is a symbolic link; nothing is written through it");
  if (fs::is_directory(status))
    throw std::runtime_error("cannot write " + quoted(target) + ": a folder of that name exists");

  // Opened first, so an encrypted member leaves no empty file behind.
  ZipReader::Member member = reader.open_member(index);
  // Written beside the target and moved onto it once complete: a damaged member neither leaves
  // a truncated file that could pass for the real one nor destroys the file that was there.
  const fs::path partial = partial_path_for(target);
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  if (!out)
    throw std::runtime_error("cannot write " + quoted(target) + ": " +
                             std::error_code(errno, std::generic_category()).message());
  try {
    std::vector<char> buffer(1 << 16);
    while (std::size_t got = member.read(buffer.data(), buffer.size())) {
      if (!out.write(buffer.data(), static_cast<std::streamsize>(got)))
        throw std::runtime_error("cannot write " + quoted(target));
    }
    out.close();
    if (!out) throw std::runtime_error("cannot write " + quoted(target));
    fs::rename(partial, target, ec);
    if (ec) throw std::runtime_error("cannot write " + quoted(target) + ": " + ec.message());
  } catch (...) {
    out.close();
    fs::remove(partial, ec);
    throw;
  }
}

std::string extract_progress_text(std::uint64_t i, std::uint64_t n) {
  return "解凍中: " + std::to_string(whole_percent(i, n)) + "% (" + std::to_string(i) + "/" +
         std::to_string(n) + "枚目)";
}

}  // namespace

std::uint64_t extract_archive(const fs::path& zip_path, const fs::path& dest_folder,
                              const std::function<void(std::uint64_t, std::uint64_t)>& extracted) {
  ZipReader reader(zip_path);
  const std::uint64_t n = reader.member_count();
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::string name = reader.member_name(i);
    const std::vector<std::string> components = member_path_components(name);
    try {
      if (is_folder_member(name)) {
        make_folders(dest_folder, components, components.size());
      } else if (!components.empty()) {
        fs::path folder = make_folders(dest_folder, components, components.size() - 1);
        write_member(reader, i, folder / path_of_utf8(components.back()));
      }
    } catch (const std::exception& e) {
      throw std::runtime_error(name + ": " + e.what());
    }
    extracted(i + 1, n);
  }
  return n;
}

RestoreReport unzip_with_gui_status(ToolHost& host) {
  RestoreReport report;
  std::optional<fs::path> chosen = host.choose_zip_file(
      "解凍するZIPファイルを選択してください", {{"ZIP files", "*.zip"}, {"All files", "*.*"}});
  if (!chosen) {
    host.status("キャンセルされました");
    report.end = RestoreReport::End::cancelled;
    return report;
  }

  try {
    const fs::path archive = fs::absolute(*chosen);
    std::uint64_t count = extract_archive(archive, archive.parent_path(),
                                          [&host](std::uint64_t i, std::uint64_t n) {
                                            host.progress(static_cast<std::size_t>(i),
                                                          static_cast<std::size_t>(n));
                                            host.status(extract_progress_text(i, n));
                                          });
    if (count == 0) {
      host.status("完了（空のZIPファイル）");
      report.end = RestoreReport::End::empty;
    } else {
      host.status("解凍が正常に完了しました！");
      report.end = RestoreReport::End::finished;
    }
  } catch (const std::exception& e) {
    report.end = RestoreReport::End::failed;
    report.error = e.what();
    host.status("エラーが発生しました: " + report.error);
  }
  return report;
}
