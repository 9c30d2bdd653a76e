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
#include "platform/plain_entry.h"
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

EntryKind kind_of(const fs::path& path) {
  std::error_code ec;
  const EntryKind kind = entry_kind(path, ec);
  if (ec) fail("確認できません", path, ec);
  return kind;
}

bool exists_here(const fs::path& path) { return kind_of(path) != EntryKind::none; }

void move(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) fail("移動できません", from, ec);
}

void remove_tree(const fs::path& path) {
  std::error_code ec;
  remove_in_place(path, ec);
  if (ec) fail("削除できません", path, ec);
}

// The state file is replaced in one rename, so it always reads as one whole step.
void record_state(const fs::path& work, std::string_view state) {
  const fs::path draft = work / (std::string(state_name) + ".new");
  write_new_file(draft, state);
  move(draft, work / state_name);
}

// The state a plain state file records; "" for none. Only its first bytes count.
std::string state_of(const fs::path& work) {
  if (kind_of(work / state_name) != EntryKind::file) return "";
  std::ifstream in(work / state_name, std::ios::binary);
  std::string text(16, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// The moves of a complete build, each done only when it is still to do, so a run that finishes
// what a killed run began takes up exactly where that one stopped. Only a plain PHOTO folder and
// a plain report of the work folder are moved in.
void finish_swap(const fs::path& dir, const fs::path& work) {
  const fs::path photo = dir / photo_folder_name, report = dir / path_of_utf8(check_report_name);
  const fs::path new_photo = work / photo_folder_name, new_report = work / path_of_utf8(check_report_name);
  const fs::path earlier = work / earlier_name;
  std::error_code ec;
  if (kind_of(earlier) == EntryKind::none) fs::create_directory(earlier, ec);
  if (ec) fail("フォルダを作成できません", earlier, ec);
  if (kind_of(earlier) != EntryKind::folder) fail("フォルダを作成できません", earlier, std::make_error_code(std::errc::file_exists));
  const bool photo_in = kind_of(new_photo) == EntryKind::folder, report_in = kind_of(new_report) == EntryKind::file;
  if (photo_in && exists_here(photo)) {
    move(photo, earlier / photo_folder_name);
    kill_point("earlier-photo-aside");
  }
  if (report_in && exists_here(report)) {
    move(report, earlier / path_of_utf8(check_report_name));
    kill_point("earlier-report-aside");
  }
  if (photo_in) {
    move(new_photo, photo);
    kill_point("new-photo-in");
  }
  if (report_in) {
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
  const auto present = [&ec](const fs::path& path) { return entry_kind(path, ec) != EntryKind::none && !ec; };
  for (const fs::path& name : {fs::path(photo_folder_name), path_of_utf8(check_report_name)}) {
    const fs::path earlier = work / earlier_name / name;
    if (!present(earlier)) continue;
    if (present(dir / name) && !present(work / name)) fs::rename(dir / name, work / name, ec);
    if (!ec) fs::rename(earlier, dir / name, ec);
    if (ec) return false;
  }
  return fs::remove(work / state_name, ec);
}

// The entries a run puts into a work folder, and into its folder of earlier entries.
struct KnownEntry {
  fs::path name;
  EntryKind kind;
};

std::vector<KnownEntry> work_entries() {
  return {{state_name, EntryKind::file},
          {std::string(state_name) + ".new", EntryKind::file},
          {photo_folder_name, EntryKind::folder},
          {path_of_utf8(check_report_name), EntryKind::file},
          {earlier_name, EntryKind::folder}};
}

std::vector<KnownEntry> earlier_entries() {
  return {{photo_folder_name, EntryKind::folder}, {path_of_utf8(check_report_name), EntryKind::file}};
}

// The entries of `folder` that are not known ones of their own kind, added to `unknown`;
// returns whether there were any.
bool find_unknown(const fs::path& folder, const std::vector<KnownEntry>& known, std::vector<fs::path>& unknown) {
  std::error_code ec;
  std::vector<fs::path> names;
  for (const fs::directory_entry& entry : folder_entries(folder, ec)) names.push_back(entry.path());
  if (ec) fail("フォルダを読み込めません", folder, ec);
  bool found = false;
  for (const fs::path& path : names) {
    const EntryKind kind = kind_of(path);
    bool ours = false;
    for (const KnownEntry& entry : known) ours = ours || (path.filename() == entry.name && kind == entry.kind);
    if (ours) continue;
    unknown.push_back(path);
    found = true;
  }
  return found;
}

// Removes the known entries of `folder` that are of their own kind; the folder too when it
// held nothing else.
void remove_known(const fs::path& folder, const std::vector<KnownEntry>& known, bool only_known) {
  for (const KnownEntry& entry : known) {
    const fs::path path = folder / entry.name;
    if (kind_of(path) != entry.kind) continue;
    if (entry.name == earlier_name) continue;  // taken apart on its own
    remove_tree(path);
  }
  if (!only_known) return;
  std::error_code ec;
  fs::remove(folder, ec);
  if (ec) fail("削除できません", folder, ec);
}

// One work folder of a killed run: its swap finished when it was complete, then what a run
// puts there removed. What else it holds stays, and keeps the folders it lies in.
void recover_work_folder(const fs::path& dir, const fs::path& work, std::vector<fs::path>& unknown) {
  const fs::path earlier = work / earlier_name;
  const bool foreign_here = find_unknown(work, work_entries(), unknown);
  const EntryKind earlier_kind = kind_of(earlier);
  const bool foreign_earlier = earlier_kind == EntryKind::folder && find_unknown(earlier, earlier_entries(), unknown);
  // The earlier entries go aside into `earlier`; anything else under that name is no place for them.
  const bool aside_usable = earlier_kind == EntryKind::none || earlier_kind == EntryKind::folder;
  if (aside_usable && state_of(work) == state_complete) finish_swap(dir, work);
  if (kind_of(work / state_name) == EntryKind::file) remove_tree(work / state_name);  // first: no step is left recorded
  if (kind_of(earlier) == EntryKind::folder) remove_known(earlier, earlier_entries(), !foreign_earlier);
  remove_known(work, work_entries(), !foreign_here && !foreign_earlier);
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

std::vector<fs::path> recover_delivery_leftovers(const fs::path& dir) {
  std::error_code ec;
  std::vector<fs::path> works, asides, unknown;
  for (const fs::directory_entry& entry : folder_entries(dir, ec)) {
    const std::string name = utf8_of(entry.path().filename());
    const bool work = is_work_folder_name(name), aside = is_earlier_aside_name(name);
    if (!work && !aside) continue;
    if (kind_of(entry.path()) != EntryKind::folder) {
      unknown.push_back(entry.path());  // a link, a junction or a file under our name: not ours
      continue;
    }
    (work ? works : asides).push_back(entry.path());
  }
  if (ec) fail("フォルダを読み込めません", dir, ec);
  for (const fs::path& work : works) {
    recover_work_folder(dir, work, unknown);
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
  return unknown;
}

std::string left_in_place_text(const fs::path& path) {
  return "作業フォルダに不明なものがあるため、そのままにしました: " + utf8_of(path);
}

void check_targets_replaceable(const fs::path& dir) {
  struct Target {
    fs::path path;
    EntryKind required;
  };
  for (const Target& target : {Target{dir / photo_folder_name, EntryKind::folder},
                               Target{dir / path_of_utf8(check_report_name), EntryKind::file}}) {
    std::error_code ec;
    const EntryKind kind = entry_kind(target.path, ec);
    if (!ec && (kind == EntryKind::none || kind == target.required)) continue;
    std::string reason = kind == EntryKind::folder ? "フォルダです"
                         : kind == EntryKind::link ? "シンボリックリンクです"
                         : target.required == EntryKind::folder ? "フォルダではありません"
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
    left_in_place_ = recover_delivery_leftovers(dir);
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

DeliveryBuild::DeliveryBuild(const fs::path& dir, unsigned readers)
    : dir_(dir), work_(create_work_folder(dir)), readers_(readers) {}

DeliveryBuild::~DeliveryBuild() {
  std::error_code ignored;
  if (!committed_) remove_in_place(work_, ignored);
}

fs::path DeliveryBuild::photo_dir() const { return work_ / photo_folder_name; }

fs::path DeliveryBuild::report_path() const { return work_ / path_of_utf8(check_report_name); }

void DeliveryBuild::wrote(std::string name, std::uint64_t size, std::optional<std::uint64_t> hash,
                          std::optional<FileTime> modified) {
  written_.push_back({std::move(name), size, hash, modified});
}

void DeliveryBuild::commit() {
  kill_point("built");
  check_targets_replaceable(dir_);
  prove_build(work_, written_, readers_);  // the last look before anything of the earlier delivery moves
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
