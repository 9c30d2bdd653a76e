#include "delivery/delivery_folder.h"

#include <algorithm>
#include <array>
#include <vector>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/regular_file.h"
#include "text/path_text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view work_prefix = delivery_work_prefix;
constexpr std::string_view aside_prefix = delivery_aside_prefix;

std::string random_suffix() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  constexpr char digits[] = "0123456789abcdef";
  std::string s;
  std::uint64_t bits = generator();
  for (int i = 0; i < 12; ++i, bits >>= 4) s += digits[bits & 0xF];
  return s;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::error_code& ec) {
  throw std::runtime_error(what + ": " + utf8_of(path) + ": " + ec.message());
}

// A new folder of the given prefix in `dir`, created exclusively (never an existing one).
fs::path create_unique_folder(const fs::path& dir, std::string_view prefix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = dir / path_of_utf8(std::string(prefix) + random_suffix());
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) return candidate;
    if (ec) fail("フォルダを作成できません", candidate, ec);
  }
  throw std::runtime_error("作業フォルダに使える名前がありません: " + utf8_of(dir));
}

fs::path unused_name(const fs::path& dir, std::string_view prefix) {
  for (;;) {
    const fs::path candidate = dir / path_of_utf8(std::string(prefix) + random_suffix());
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

void rename_or_throw(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) fail("移動できません", from, ec);
}

bool starts_with(const fs::path& name, std::string_view prefix) {
  return utf8_of(name).starts_with(prefix);
}

}  // namespace

fs::path default_delivery_dir(const fs::path& project) {
  fs::path folder = project.lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.parent_path() / path_of_utf8(utf8_of(folder.filename()) + "_電子納品");
}

bool lies_in_project(const fs::path& dir, const fs::path& project) {
  std::error_code ec;
  const fs::path d = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  const fs::path p = fs::weakly_canonical(fs::absolute(project, ec), ec);
  auto d_it = d.begin();
  for (auto p_it = p.begin(); p_it != p.end(); ++p_it, ++d_it) {
    if (p_it->empty()) continue;  // the trailing empty name of "dir/"
    if (d_it == d.end() || *d_it != *p_it) return false;
  }
  return true;
}

void recover_delivery_leftovers(const fs::path& dir) {
  std::error_code ec;
  std::vector<fs::path> asides, works;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    const fs::path name = entry.path().filename();
    if (starts_with(name, aside_prefix)) asides.push_back(entry.path());
    if (starts_with(name, work_prefix)) works.push_back(entry.path());
  }
  if (ec) fail("フォルダを読み込めません", dir, ec);
  for (const fs::path& work : works) {
    fs::remove_all(work, ec);
    if (ec) fail("削除できません", work, ec);
  }
  const fs::path photo = dir / photo_folder_name;
  for (const fs::path& aside : asides) {
    if (!fs::exists(fs::symlink_status(photo, ec))) {
      rename_or_throw(aside, photo);  // the earlier delivery, moved aside by a killed run
      continue;
    }
    fs::remove_all(aside, ec);
    if (ec) fail("削除できません", aside, ec);
  }
}

bool same_file_bytes(const fs::path& a, const fs::path& b) {
  const RegularFile file_a(a), file_b(b);
  if (file_a.size() != file_b.size()) return false;
  std::vector<char> buffer_a(1 << 16), buffer_b(1 << 16);
  for (std::uint64_t offset = 0; offset < file_a.size();) {
    const std::size_t got_a = file_a.read_at(offset, buffer_a.data(), buffer_a.size());
    const std::size_t got_b = file_b.read_at(offset, buffer_b.data(), buffer_b.size());
    if (got_a != got_b || got_a == 0) return false;
    if (!std::equal(buffer_a.data(), buffer_a.data() + got_a, buffer_b.data())) return false;
    offset += got_a;
  }
  return true;
}

void copy_verified(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::none, ec);
  if (ec) fail("コピーできません", from, ec);
  bool same = false;
  try {
    same = same_file_bytes(from, to);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("コピーを照合できません: " + utf8_of(from) + ": " + e.what());
  }
  if (!same) throw std::runtime_error("コピーが元のファイルと一致しません: " + utf8_of(from));
}

void write_new_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("ファイルに書き込めません: " + utf8_of(path));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("ファイルに書き込めません: " + utf8_of(path));
}

DeliveryBuild::DeliveryBuild(const fs::path& dir) : dir_(dir), work_(create_unique_folder(dir, work_prefix)) {}

DeliveryBuild::~DeliveryBuild() {
  std::error_code ignored;
  if (!committed_) fs::remove_all(work_, ignored);
}

fs::path DeliveryBuild::photo_dir() const { return work_ / photo_folder_name; }

void DeliveryBuild::commit(std::string_view report) {
  const fs::path report_draft = work_ / check_report_name;
  write_new_file(report_draft, report);

  const fs::path photo = dir_ / photo_folder_name;
  std::error_code ec;
  const bool had_photo = fs::exists(fs::symlink_status(photo, ec));
  const fs::path aside = unused_name(dir_, aside_prefix);
  if (had_photo) rename_or_throw(photo, aside);
  fs::rename(photo_dir(), photo, ec);
  if (ec) {
    std::error_code ignored;
    if (had_photo) fs::rename(aside, photo, ignored);
    fail("新しい納品データを置けません", photo, ec);
  }
  if (had_photo) fs::remove_all(aside, ec);  // a leftover is removed by the next run
  rename_or_throw(report_draft, dir_ / check_report_name);
  committed_ = true;
  fs::remove(work_, ec);
}
