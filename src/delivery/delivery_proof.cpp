#include "delivery/delivery_proof.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <set>
#include <stdexcept>
#include <system_error>

#include "delivery/hashed_reader.h"
#include "photo/read_ahead.h"
#include "platform/folder_entries.h"
#include "platform/path_text.h"
#include "platform/plain_entry.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

namespace fs = std::filesystem;

namespace {

// The folder part of a name below the work folder; "" for the work folder itself.
std::string folder_of(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

std::uint64_t hash_of(const fs::path& file) {
  const RegularFile opened(file);
  HashedReader reader(opened);
  reader.read_to_end();
  return reader.hash();
}

// How a written file differs from its note, or none.
std::optional<std::string> difference_of(const fs::path& work, const WrittenFile& file) {
  std::error_code ec;
  const fs::path path = work / path_of_utf8(file.name);
  const EntryKind kind = entry_kind(path, ec);
  if (ec) return file.name + " を確認できません（" + system_reason(ec) + "）";
  if (kind == EntryKind::none) return file.name + " がありません";
  if (kind != EntryKind::file) return file.name + " は通常のファイルではありません";
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size != file.size)
    return file.name + " の大きさが書き込んだものと違います（" + std::to_string(file.size) + " バイトのはずが " +
           (ec ? system_reason(ec) : std::to_string(size) + " バイト") + "）";
  if (file.hash) {
    try {
      if (hash_of(path) != *file.hash) return file.name + " の内容が書き込んだものと違います";
    } catch (const std::runtime_error& e) {
      return file.name + " を読み込めません（" + e.what() + "）";
    }
  }
  if (file.modified && modification_time(path, ec) != file.modified)
    return file.name + " の更新日時が元のファイルと違います";
  return std::nullopt;
}

}  // namespace

void prove_build(const fs::path& work, const std::vector<WrittenFile>& written, unsigned readers) {
  std::vector<std::string> differences;
  // Each folder that holds a written file, with what it is to hold: its files and the folders
  // below it that hold some.
  std::map<std::string, std::set<std::string>> folders{{"", {}}};
  for (const WrittenFile& file : written) {
    std::string name = file.name;
    for (std::string folder = folder_of(name);; name = folder, folder = folder_of(folder)) {
      folders[folder].insert(name.substr(folder.empty() ? 0 : folder.size() + 1));
      if (folder.empty()) break;
    }
  }

  std::error_code ec;
  std::set<std::string> missing_folders;
  for (const auto& [folder, entries] : folders) {
    if (folder.empty()) continue;
    const EntryKind kind = entry_kind(work / path_of_utf8(folder), ec);
    if (kind == EntryKind::folder) continue;
    differences.push_back(folder + (kind == EntryKind::none ? " がありません" : " はフォルダではありません"));
    missing_folders.insert(folder);
  }
  // Whether the folder, or one it lies in, was found missing: what it holds is named by it.
  const auto lost = [&missing_folders](std::string folder) {
    for (; !folder.empty(); folder = folder_of(folder))
      if (missing_folders.count(folder) != 0) return true;
    return false;
  };

  // The copies are read back on several readers at once; their differences are told in the
  // order written.
  ReadAhead<std::optional<std::string>> checked(
      written.size(),
      [&](std::size_t i) -> std::optional<std::string> {
        if (lost(folder_of(written[i].name))) return std::nullopt;
        return difference_of(work, written[i]);
      },
      std::max(1u, readers));
  for (std::size_t i = 0; i < written.size(); ++i)
    if (std::optional<std::string> difference = checked.take(i)) differences.push_back(std::move(*difference));

  // Anything else in those folders: the next run would take it for a hand-added file.
  for (const auto& [folder, entries] : folders) {
    if (lost(folder)) continue;
    for (const fs::directory_entry& entry : folder_entries(work / path_of_utf8(folder), ec)) {
      const std::string name = utf8_of(entry.path().filename());
      if (entries.count(name) == 0) differences.push_back(joined(folder, name) + " は書き込んでいないものです");
    }
    if (ec) differences.push_back((folder.empty() ? std::string("作業フォルダ") : folder) + " を読み込めません（" +
                                  system_reason(ec) + "）");
  }

  if (differences.empty()) return;
  std::string what = differences.front();
  if (differences.size() > 1) what += " ほか " + std::to_string(differences.size() - 1) + " 件";
  throw std::runtime_error("納品データを確認できませんでした: " + what);
}
