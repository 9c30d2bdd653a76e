#include "delivery/delivery_swap.h"

#include <fstream>
#include <iterator>
#include <random>
#include <utility>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "delivery/delivery_folder.h"
#include "delivery/delivery_seams.h"
#include "platform/folder_entries.h"
#include "platform/path_text.h"
#include "platform/system_reason.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view work_prefix = delivery_work_prefix;
constexpr std::string_view aside_prefix = delivery_aside_prefix;
constexpr std::string_view random_alphabet = "0123456789abcdef";
constexpr std::size_t random_length = 12;

constexpr const char* state_name = "state";
constexpr const char* earlier_name = "earlier";
// The steps a state file records. Without a state file the build is not complete.
constexpr std::string_view state_complete = "complete\n";  // the moves may begin
constexpr std::string_view state_swapped = "swapped\n";    // the new entries are in place

// A fresh generator for each name: a run makes few names, and nothing is shared between threads.
std::string random_part() {
  std::mt19937_64 generator{std::random_device{}()};
  std::string s;
  std::uint64_t bits = generator();
  for (std::size_t i = 0; i < random_length; ++i, bits >>= 4) s += random_alphabet[bits & 0xF];
  return s;
}

bool has_form(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() != prefix.size() + random_length) return false;
  return name.substr(prefix.size()).find_first_not_of(random_alphabet) == std::string_view::npos;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::error_code& ec) {
  throw std::runtime_error(what + ": " + utf8_of(path) + ": " + system_reason(ec));
}

bool exists_here(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

void move(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) fail("移動できません", from, ec);
}

void remove_tree(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) fail("削除できません", path, ec);
}

// The state file is replaced in one rename, so it always reads as one whole step.
void record_state(const fs::path& work, std::string_view state) {
  const fs::path draft = work / (std::string(state_name) + ".new");
  write_new_file(draft, state);
  move(draft, work / state_name);
}

std::string state_of(const fs::path& work) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(work / state_name, ec))) return "";
  std::ifstream in(work / state_name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The moves of a complete build, each done only when it is still to do, so a run that finishes
// what a killed run began takes up exactly where that one stopped.
void finish_swap(const fs::path& dir, const fs::path& work) {
  const fs::path photo = dir / photo_folder_name, report = dir / path_of_utf8(check_report_name);
  const fs::path new_photo = work / photo_folder_name, new_report = work / path_of_utf8(check_report_name);
  const fs::path earlier = work / earlier_name;
  std::error_code ec;
  fs::create_directory(earlier, ec);
  if (ec) fail("フォルダを作成できません", earlier, ec);
  if (exists_here(new_photo) && exists_here(photo)) {
    move(photo, earlier / photo_folder_name);
    kill_point("earlier-photo-aside");
  }
  if (exists_here(new_report) && exists_here(report)) {
    move(report, earlier / path_of_utf8(check_report_name));
    kill_point("earlier-report-aside");
  }
  if (exists_here(new_photo)) {
    move(new_photo, photo);
    kill_point("new-photo-in");
  }
  if (exists_here(new_report)) {
    move(new_report, report);
    kill_point("new-report-in");
  }
  record_state(work, state_swapped);
  kill_point("swapped");
}

// After a move failed midway: the earlier entries go back where they were, best effort. What
// cannot be put back stays recorded as complete, and the next run finishes the swap instead.
bool undo_swap(const fs::path& dir, const fs::path& work) {
  std::error_code ec;
  for (const fs::path& name : {fs::path(photo_folder_name), path_of_utf8(check_report_name)}) {
    const fs::path earlier = work / earlier_name / name;
    if (!exists_here(earlier)) continue;
    if (exists_here(dir / name) && !exists_here(work / name)) fs::rename(dir / name, work / name, ec);
    if (!ec) fs::rename(earlier, dir / name, ec);
    if (ec) return false;
  }
  return fs::remove(work / state_name, ec);
}

fs::path create_work_folder(const fs::path& dir) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = dir / path_of_utf8(std::string(work_prefix) + random_part());
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) return candidate;
    if (ec) fail("フォルダを作成できません", candidate, ec);
  }
  throw std::runtime_error("作業フォルダに使える名前がありません: " + utf8_of(dir));
}

}  // namespace

bool is_work_folder_name(std::string_view name) { return has_form(name, work_prefix); }
bool is_earlier_aside_name(std::string_view name) { return has_form(name, aside_prefix); }

void recover_delivery_leftovers(const fs::path& dir) {
  std::error_code ec;
  std::vector<fs::path> works, asides;
  for (const fs::directory_entry& entry : folder_entries(dir, ec)) {
    const std::string name = utf8_of(entry.path().filename());
    if (!entry.is_directory(ec) || entry.is_symlink(ec)) continue;  // never followed out of DIR
    if (is_work_folder_name(name)) works.push_back(entry.path());
    if (is_earlier_aside_name(name)) asides.push_back(entry.path());
  }
  if (ec) fail("フォルダを読み込めません", dir, ec);
  for (const fs::path& work : works) {
    if (state_of(work) == state_complete) finish_swap(dir, work);
    remove_tree(work);  // half-built, or what was swapped out
    kill_point("leftover-removed");
  }
  // An earlier version moved the earlier PHOTO aside under its own name before the new one
  // was in place.
  const fs::path photo = dir / photo_folder_name;
  for (const fs::path& aside : asides) {
    if (!exists_here(photo))
      move(aside, photo);
    else
      remove_tree(aside);
  }
}

void check_targets_replaceable(const fs::path& dir) {
  struct Target {
    fs::path path;
    fs::file_type required;
  };
  for (const Target& target : {Target{dir / photo_folder_name, fs::file_type::directory},
                               Target{dir / path_of_utf8(check_report_name), fs::file_type::regular}}) {
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(target.path, ec).type();
    if (type == fs::file_type::not_found || type == target.required) continue;
    std::string reason = type == fs::file_type::directory ? "フォルダです"
                         : type == fs::file_type::symlink ? "シンボリックリンクです"
                         : target.required == fs::file_type::directory ? "フォルダではありません"
                                                                       : "通常のファイルではありません";
    if (ec) reason = system_reason(ec);
    throw std::runtime_error("納品先の「" + utf8_of(target.path.filename()) + "」を置き換えられません: " + reason);
  }
}

HeldDeliveryDir::HeldDeliveryDir(const fs::path& dir) : dir_(dir) {
  std::error_code ec;
  created_ = !fs::is_directory(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) fail("フォルダを作成できません", dir, ec);
  try {
    try {
      if (std::optional<FolderLock> lock = FolderLock::try_lock(dir)) lock_.emplace(std::move(*lock));
    } catch (const std::system_error& e) {
      throw std::runtime_error(std::string(e.what()) + ": " + utf8_of(dir));
    }
    if (!lock_) throw std::runtime_error("同じ納品先で別の電子納品が実行中です: " + utf8_of(dir));
    recover_delivery_leftovers(dir);
    check_targets_replaceable(dir);
  } catch (...) {
    if (created_) fs::remove(dir, ec);
    throw;
  }
}

HeldDeliveryDir::~HeldDeliveryDir() {
  std::error_code ignored;
  if (created_) fs::remove(dir_, ignored);  // only when empty: nothing was delivered
}

DeliveryBuild::DeliveryBuild(const fs::path& dir) : dir_(dir), work_(create_work_folder(dir)) {}

DeliveryBuild::~DeliveryBuild() {
  std::error_code ignored;
  if (!committed_) fs::remove_all(work_, ignored);
}

fs::path DeliveryBuild::photo_dir() const { return work_ / photo_folder_name; }

void DeliveryBuild::commit(std::string_view report) {
  write_new_file(work_ / path_of_utf8(check_report_name), report);
  kill_point("built");
  check_targets_replaceable(dir_);
  record_state(work_, state_complete);
  committed_ = true;  // from here on the swap is finished, now or by the next run
  kill_point("complete");
  try {
    finish_swap(dir_, work_);
  } catch (const std::runtime_error&) {
    if (undo_swap(dir_, work_)) committed_ = false;  // the work folder goes with the new entries
    throw;
  }
  remove_tree(work_);  // the earlier delivery, after the new one is in place
}
