/*
 * Guards what a delivery may touch in its output folder and writes the files that go there.
 * deliver_photos first asks overlaps_project whether the folder endangers the project, and then
 * foreign_photo_entries whether PHOTO holds files that replacing it would lose. The path tests
 * compare resolved paths name by name. New files go through DeliveryFile, where a failed open,
 * write or close throws with the system's reason, so a file counts as written only once close has
 * returned.
 */
#include "delivery/delivery_folder.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <array>
#include <vector>
#include <stdexcept>
#include <string>
#include <system_error>

#include "delivery/delivery_seams.h"
#include "delivery/delivery_swap.h"
#include "delivery/photo_xml.h"
#include "platform/folder_entries.h"
#include "platform/path_text.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

namespace fs = std::filesystem;

fs::path default_delivery_dir(const fs::path& project) {
  // Made absolute first, because a bare relative name has no parent path. "/work/site" gives
  // "/work/site_電子納品".
  const fs::path folder = absolute_path(project);
  return folder.parent_path() / path_of_utf8(utf8_of(folder.filename()) + "_電子納品");
}

// Compares whole names, so "/work/site2" does not lie in "/work/site" although the text begins the
// same. The project folder itself counts as inside.
bool lies_in_project(const fs::path& dir, const fs::path& project) {
  std::error_code ec;
  const fs::path d = resolved_path(dir, ec);
  const fs::path p = resolved_path(project, ec);
  auto d_it = d.begin();
  for (auto p_it = p.begin(); p_it != p.end(); ++p_it, ++d_it) {
    if (p_it->empty()) continue;  // the trailing empty name of "dir/"
    if (d_it == d.end() || *d_it != *p_it) return false;
  }
  return true;
}

bool overlaps_project(const fs::path& dir, const fs::path& project) {
  if (lies_in_project(dir, project)) return true;
  for (const fs::path& owned : {fs::path(photo_folder_name), path_of_utf8(check_report_name)}) {
    // Links resolved: an owned name that leads into the project, or a project inside one.
    if (lies_in_project(project, dir / owned) || lies_in_project(dir / owned, project)) return true;
  }
  std::error_code ec;
  const fs::path d = resolved_path(dir, ec);
  const fs::path p = resolved_path(project, ec);
  // The arguments are swapped here: this asks whether the project lies below the output folder.
  // That is allowed unless the first name on the way down is one a run uses for its own folders,
  // as in "PHOTO.building-x/site".
  if (!lies_in_project(p, d)) return false;
  const fs::path relative = relative_to(p, d);
  if (relative.empty()) return false;
  const std::string first = utf8_of(*relative.begin());
  return is_work_folder_name(first) || is_earlier_aside_name(first);
}

namespace {

// P0000001.JPG, D0000001.TIF: the lead letter, seven digits and one of the extensions.
bool is_serial_name(std::string_view name, char lead, std::initializer_list<std::string_view> extensions) {
  // One letter, seven digits and a four-character extension make 12; checking this first keeps the
  // indexing and substr(8) in range. Case matters, so "P0000001.jpg" is not a serial name.
  if (name.size() != 12 || name[0] != lead) return false;
  for (std::size_t i = 1; i < 8; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  for (std::string_view extension : extensions)
    if (name.substr(8) == extension) return true;
  return false;
}

}  // namespace

std::vector<std::string> foreign_photo_entries(const fs::path& dir) {
  const fs::path photo = dir / photo_folder_name;
  std::vector<std::string> foreign;
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(photo, ec))) return foreign;
  // The type of the entry itself, links not followed: a link named P0000001.JPG is foreign,
  // whatever it leads to.
  const auto kind = [](const fs::directory_entry& entry) {
    std::error_code ignored;
    return entry.symlink_status(ignored).type();
  };
  for (const fs::directory_entry& entry : folder_entries(photo, ec)) {
    const std::string name = utf8_of(entry.path().filename());
    const fs::file_type type = kind(entry);
    const bool file = type == fs::file_type::regular, folder = type == fs::file_type::directory;
    // The names count only for regular files; a folder called PHOTO.XML falls through and is
    // listed as foreign.
    if (file && (name == photo_xml_name || name == photo_dtd_name || name == photo_stylesheet_name)) continue;
    const bool pic = folder && name == pic_folder_name, dra = folder && name == drawing_folder_name;
    if (!pic && !dra) {
      foreign.push_back(name);
      continue;
    }
    for (const fs::directory_entry& inner : folder_entries(entry.path(), ec)) {
      const std::string inner_name = utf8_of(inner.path().filename());
      const bool ours = kind(inner) == fs::file_type::regular &&
                        (pic ? is_serial_name(inner_name, 'P', {".JPG"}) : is_serial_name(inner_name, 'D', {".JPG", ".TIF"}));
      if (!ours) foreign.push_back(name + "/" + inner_name);
    }
  }
  // Directory order is unspecified, so sorting keeps the message the same from run to run.
  std::sort(foreign.begin(), foreign.end());
  return foreign;
}

std::string foreign_entries_text(const std::vector<std::string>& entries) {
  // Keeps the message readable: with 12 entries, ten are named and " ほか 2 件" follows.
  constexpr std::size_t shown = 10;
  std::string names;
  for (std::size_t i = 0; i < entries.size() && i < shown; ++i) names += (i == 0 ? "" : "、") + entries[i];
  if (entries.size() > shown) names += " ほか " + std::to_string(entries.size() - shown) + " 件";
  return "PHOTO に、このプログラムが作成していないファイルがあります: " + names + "。移動してから実行してください。";
}

// Compares the sizes first and then blocks of 64 KiB at the same offset, so neither file is held
// whole. Two empty files are equal without a read.
bool same_file_bytes(const fs::path& a, const fs::path& b) {
  const RegularFile file_a(a), file_b(b);
  if (file_a.size() != file_b.size()) return false;
  std::vector<char> buffer_a(1 << 16), buffer_b(1 << 16);
  for (std::uint64_t offset = 0; offset < file_a.size();) {
    const std::size_t got_a = file_a.read_at(offset, buffer_a.data(), buffer_a.size());
    const std::size_t got_b = file_b.read_at(offset, buffer_b.data(), buffer_b.size());
    // A read of nothing before the expected end, as when a file shrinks meanwhile, must end the
    // loop, since offset would no longer advance.
    if (got_a != got_b || got_a == 0) return false;
    if (!std::equal(buffer_a.data(), buffer_a.data() + got_a, buffer_b.data())) return false;
    offset += got_a;
  }
  return true;
}

namespace {

[[noreturn]] void write_failed(const fs::path& file, int error) {
  throw std::runtime_error("納品先に書き込めません（" + errno_reason(error) + "）: " + utf8_of(file));
}

}  // namespace

DeliveryFile::DeliveryFile(const fs::path& path) : path_(path) {
  // Cleared so that an older error is not given as the reason. If the stream fails without setting
  // errno, EIO stands in; write and close do the same.
  errno = 0;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) write_failed(path_, errno != 0 ? errno : EIO);
}

void DeliveryFile::write(const void* data, std::size_t size) {
  // A non-zero value from this seam takes the same path as a real failure, before any byte reaches
  // the stream.
  if (const int injected = injected_write_error(size)) write_failed(path_, injected);
  errno = 0;
  out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out_) write_failed(path_, errno != 0 ? errno : EIO);
  written_ += size;
}

// The stream buffers, so a full disk may show only when the rest is flushed here. Call it
// explicitly: the stream's destructor also closes the file but reports no failure.
void DeliveryFile::close() {
  errno = 0;
  out_.close();
  if (!out_) write_failed(path_, errno != 0 ? errno : EIO);
}

// The size is returned after close has succeeded, so it is never given for a file whose last bytes
// failed to flush.
std::uint64_t write_new_file(const fs::path& path, std::string_view bytes) {
  DeliveryFile file(path);
  file.write(bytes.data(), bytes.size());
  file.close();
  return file.bytes_written();
}
