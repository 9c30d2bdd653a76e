#include "delivery/delivery_job.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "photo/blackboard.h"
#include "delivery/blackboard_checks.h"
#include "delivery/contract_period.h"
#include "delivery/delivered_photo.h"
#include "delivery/delivery_folder.h"
#include "delivery/delivery_swap.h"
#include "delivery/delivery_text.h"
#include "delivery/drawing_checks.h"
#include "delivery/drawing_fields.h"
#include "delivery/entry_fields.h"
#include "delivery/photo_copy.h"
#include "delivery/photo_facts.h"
#include "delivery/photo_readings.h"
#include "delivery/photo_xml.h"
#include "photo/read_ahead.h"
#include "platform/core_count.h"
#include "platform/path_text.h"
#include "platform/plain_entry.h"
#include "platform/system_reason.h"
#include "project/project_file.h"
#include "text/shown_text.h"
#include "text/unicode.h"
#include "tree/photo_collection.h"

namespace fs = std::filesystem;

namespace {

// What a delivery holds (measured, bench/PROFILE.md): the program with the photos' records and
// findings (about 20 MB for 2,000 photos); each reader of the checks (a file's blocks and its
// decode at the smallest scale, more for a progressive JPEG); each copier (one block read and
// hashed, one written). A result waiting is a few hundred bytes.
constexpr WorkShare check_share{24ull << 20, 4ull << 20, 1ull << 10};
constexpr WorkShare copy_share{24ull << 20, 1ull << 20, 1ull << 10};
// Copies at once beyond which a disk only seeks more.
constexpr unsigned max_copiers = 8;

std::string progress_text(const char* what, std::size_t i, std::size_t n, const std::string& photo) {
  return std::string(what) + " (" + std::to_string(i) + "/" + std::to_string(n) + "): " + escape_controls(photo);
}

// The project's 写真-大分類; a value that is none of the seven is an error.
void check_project_major_class(const DeliveryProjectData& data, Findings& findings) {
  if (!is_major_class(nfc(data.major_class)))
    findings.push_back({Severity::error, project_file_name, "写真-大分類",
                        "「" + data.major_class + "」は写真-大分類の値ではありません。"});
}

struct CheckedPhotos {
  std::vector<fs::path> sources;
  std::vector<DeliveryPhoto> photos;
  std::vector<DeliveryDrawing> drawings;
  std::vector<std::uint64_t> drawing_hashes;  // what each drawing's copy must hash to
  std::vector<PhotoFacts> facts;  // each with the hash its copy must have
  std::uintmax_t drawing_bytes = 0;
  bool stylesheet = false;        // the earlier PHOTO holds a PHOTO05.XSL, which goes into the new one
};

fs::path stylesheet_path(const DeliveryRequest& request) {
  return request.dir / photo_folder_name / photo_stylesheet_name;
}

// What the new PHOTO holds, in bytes: the copies, PHOTO.XML, its DTD and a kept stylesheet.
// A text that cannot be encoded counts its UTF-8 bytes: such a delivery is refused anyway.
std::uint64_t delivery_size(const DeliveryRequest& request, const CheckedPhotos& checked) {
  std::uint64_t bytes = checked.drawing_bytes;
  for (const PhotoFacts& facts : checked.facts) bytes += facts.byte_count;
  write_photo_xml(
      checked.photos,
      [&bytes](std::string_view part) {
        try {
          bytes += encode_cp932(part).size();
        } catch (const std::invalid_argument&) {
          bytes += part.size();
        }
      },
      checked.stylesheet);
  bytes += encode_cp932(photo_dtd_text()).size();
  if (checked.stylesheet) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(stylesheet_path(request), ec);
    if (!ec) bytes += size;
  }
  return bytes;
}

// A file of the build as its notes name it: below the work folder, with "/".
std::string build_name(const char* folder, const std::string& name) {
  return std::string(photo_folder_name) + "/" + (folder != nullptr ? std::string(folder) + "/" : "") + name;
}

void write_delivery(const DeliveryRequest& request, const CheckedPhotos& checked, const DeliveryReport& counts,
                    Host& host, DeliveryReport& result) {
  std::vector<FileTime> original_times;  // of each photo, for the report's list
  original_times.reserve(checked.photos.size());
  const std::size_t n = checked.photos.size();
  const WorkerPlan copiers = plan_workers(request.memory_mb, copy_share, std::min(core_count(), max_copiers), n);
  DeliveryBuild build(request.dir, copiers.workers);
  const fs::path pic = build.photo_dir() / pic_folder_name;
  std::error_code ec;
  fs::create_directories(pic, ec);
  if (ec) throw std::runtime_error("フォルダを作成できません: " + utf8_of(pic) + ": " + system_reason(ec));

  // Several photos are copied at once; each is taken (noted, told, or its failure thrown) in
  // the list's order. Copies under way when the run stops end before the build is removed.
  ReadAhead<CopiedFile> copies(
      n,
      [&checked, &pic](std::size_t i) {
        const DeliveryPhoto& photo = checked.photos[i];
        return copy_checked_photo(checked.sources[i], pic / photo.file_name, checked.facts[i].hash.value(),
                                  photo.source);
      },
      copiers.workers, copiers.window);
  for (std::size_t i = 0; i < n; ++i) {
    if (host.stop_requested()) {
      result.end = End::stopped;
      return;
    }
    const DeliveryPhoto& photo = checked.photos[i];
    const std::uint64_t hash = checked.facts[i].hash.value();
    const CopiedFile copied = copies.take(i);
    build.wrote(build_name(pic_folder_name, photo.file_name), copied.size, hash, copied.modified);
    original_times.push_back(copied.original_modified);
    host.progress(n + i + 1, 2 * n);
    host.status(progress_text("写真をコピー中", i + 1, n, photo.source));
  }
  if (!checked.drawings.empty()) {
    const fs::path dra = build.photo_dir() / drawing_folder_name;
    fs::create_directories(dra, ec);
    if (ec) throw std::runtime_error("フォルダを作成できません: " + utf8_of(dra) + ": " + system_reason(ec));
    for (std::size_t i = 0; i < checked.drawings.size(); ++i) {
      const DeliveryDrawing& drawing = checked.drawings[i];
      const std::string& name = drawing.reference.file_name;
      const std::uint64_t hash = checked.drawing_hashes[i];
      const CopiedFile copied = copy_checked_photo(drawing.source.path, dra / name, hash, drawing.source.relative);
      build.wrote(build_name(drawing_folder_name, name), copied.size, hash, copied.modified);
    }
  }
  // A stylesheet the earlier PHOTO holds goes into the new one, as it is.
  if (checked.stylesheet) {
    const CopiedFile copied = copy_kept_file(stylesheet_path(request), build.photo_dir() / photo_stylesheet_name);
    build.wrote(build_name(nullptr, photo_stylesheet_name), copied.size, copied.hash, copied.modified);
  }
  {
    // Written a photo at a time: neither the text nor its Shift_JIS bytes are ever held whole.
    DeliveryFile xml(build.photo_dir() / photo_xml_name);
    write_photo_xml(
        checked.photos,
        [&xml](std::string_view part) {
          const std::string bytes = encode_cp932(part);
          xml.write(bytes.data(), bytes.size());
        },
        checked.stylesheet);
    xml.close();
    build.wrote(build_name(nullptr, photo_xml_name), xml.bytes_written());
  }
  build.wrote(build_name(nullptr, photo_dtd_name),
              write_new_file(build.photo_dir() / photo_dtd_name, encode_cp932(photo_dtd_text())));
  if (host.stop_requested()) {
    result.end = End::stopped;
    return;
  }
  {
    DeliveryFile report(build.report_path());
    const auto write = [&report](std::string_view text) { report.write(text.data(), text.size()); };
    write_report(counts.findings, counts.photo_count, counts.blackboard_count, counts.drawing_count,
                 counts.delivery_bytes, write);
    write("\n" + std::string(shooting_times_heading) + "\n");
    for (std::size_t i = 0; i < n; ++i) write(shooting_times_line(checked.photos[i], checked.facts[i], original_times[i]));
    report.close();
    build.wrote(check_report_name, report.bytes_written());
  }
  if (request.built) request.built(build.photo_dir());
  build.commit();
  result.end = End::done;
  result.kind = DeliveryReport::Kind::delivered;
}

}  // namespace

DeliveryReport deliver_photos(const DeliveryRequest& request, Host& host) {
  DeliveryReport result;
  if (overlaps_project(request.dir, request.project)) {
    result.end = End::failed;
    result.kind = DeliveryReport::Kind::overlapping;
    result.failure.text = "電子納品の出力先が工事名称フォルダと重なっています: " + utf8_of(request.dir);
    return result;
  }
  // Held from before the recovery to after the swap; a check-only run writes nothing.
  std::optional<HeldDeliveryDir> held;
  if (!request.check_only) {
    try {
      held.emplace(request.dir);
    } catch (const std::exception& e) {
      result.failure.text = e.what();
      return result;
    }
    for (const fs::path& left : held->left_in_place()) host.status(left_in_place_text(left));
  }
  std::set<std::string> present;  // every photo found, as entries name them, 除外 ones included
  PhotoList list;
  PhotoWalk walk =
      walk_photo_folders(request.project, request.work_type.empty() ? fs::path() : path_of_utf8(request.work_type));
  for (PhotoRecord& record : walk.photos) {
    const std::string relative = tree_place(record).relative;
    present.insert(nfc(relative));
    if (!request.photo_entries.excludes(relative)) list.push_back(std::move(record));
  }
  if (list.empty()) {
    host.status(no_photos_text);
    result.end = End::nothing_to_do;
    return result;
  }

  Findings& findings = result.findings;
  // A file someone put into PHOTO would go with the earlier delivery: never silently.
  if (const std::vector<std::string> foreign = foreign_photo_entries(request.dir); !foreign.empty()) {
    if (!request.check_only) {
      result.failure.text = foreign_entries_text(foreign);
      return result;
    }
    findings.push_back({Severity::error, photo_folder_name, "納品先", foreign_entries_text(foreign)});
  }
  const DeliveryProjectData project_data = settled_project_data(request.project_data, findings);
  check_project_major_class(project_data, findings);
  const std::optional<ContractPeriod> period = parse_contract_period(request.kouki);
  if (!period) findings.push_back(period_not_checked(request.kouki));
  Severity period_severity = Severity::warning;
  if (request.outside_period == outside_period_error)
    period_severity = Severity::error;
  else if (request.outside_period != outside_period_warning)
    findings.push_back({Severity::error, project_file_name, outside_period_key, "「警告」か「エラー」にしてください。"});
  check_photo_count(list.size(), findings);
  init_blackboard_reading();

  CheckedPhotos checked;
  const DrawingCollection collection = collect_reference_drawings(request.project, request.work_type);
  checked.drawings = delivered_drawings(collection, list);
  for (DeliveryDrawing& drawing : checked.drawings) check_drawing_texts(drawing, findings);
  PhotoDrawingLists drawing_lists(checked.drawings);
  result.drawing_count = checked.drawings.size();
  for (const std::string& stray : collection.strays) findings.push_back(stray_drawing_finding(stray));
  for (const PhotoRecord& picture : walk.other_pictures) findings.push_back(other_picture_finding(tree_place(picture).relative));
  for (const PhotoRecord& record : list) checked.sources.push_back(record.path);
  const std::size_t n = list.size();
  result.photo_count = n;
  const std::size_t total_steps = request.check_only ? n : 2 * n;
  try {
    // Read ahead on as many cores as the budget holds (the workers end with the last photo); the
    // checks take them in order.
    const WorkerPlan readers = plan_workers(request.memory_mb, check_share, core_count(), n);
    ReadAhead<PhotoReading> reads(
        n,
        [&list, &request](std::size_t i) {
          return request.readings ? request.readings->of(list[i].path) : read_checked_photo(list[i].path);
        },
        readers.workers, readers.window);
    for (std::size_t i = 0; i < n; ++i) {
      if (host.stop_requested()) {
        result.end = End::stopped;
        return result;
      }
      const TreePlace place = tree_place(list[i]);
      DeliveryPhoto photo = photo_from_tree(place, i + 1, project_data, drawing_lists);
      PhotoReading reading;
      try {
        reading = reads.take(i);
      } catch (const std::exception&) {
        reading.facts.format = PhotoFormat::unreadable;  // reported by the file check
      }
      const PhotoFacts& facts = reading.facts;
      const BlackboardReading& board = reading.board;
      if (board.state == BlackboardReading::State::damaged) findings.push_back(damaged_blackboard_finding(photo));
      const bool has_board = board.state == BlackboardReading::State::given;
      if (has_board) {
        check_blackboard(photo, board.blackboard, findings);
        ++result.blackboard_count;
      }
      const PhotoEntry* entry = request.photo_entries.find(photo.source);
      photo = delivered_photo(std::move(photo), place, project_data, has_board ? &board.blackboard : nullptr, entry,
                              facts, findings);
      if (period && decodes(facts)) check_shoot_date_in_period(photo, facts, *period, findings, period_severity);
      checked.photos.push_back(std::move(photo));
      checked.facts.push_back(facts);
      host.progress(i + 1, total_steps);
      host.status(progress_text("写真を確認中", i + 1, n, checked.photos.back().source));
    }
    check_entries(request.photo_entries, present, request.work_type, findings);
    for (const DeliveryDrawing& drawing : checked.drawings) {
      checked.drawing_hashes.push_back(check_drawing(drawing, findings));
      std::error_code size_ec;
      const std::uintmax_t size = fs::file_size(drawing.source.path, size_ec);
      if (!size_ec) checked.drawing_bytes += size;
      if (host.stop_requested()) {
        result.end = End::stopped;
        return result;
      }
    }
    check_duplicates(
        checked.photos, checked.facts,
        [&list](std::size_t a, std::size_t b) { return same_file_bytes(list[a].path, list[b].path); },
        findings);

    std::error_code kind_ec;
    checked.stylesheet = entry_kind(stylesheet_path(request), kind_ec) == EntryKind::file;
    result.delivery_bytes = delivery_size(request, checked);
    if (const std::optional<Finding> note = media_size_note(result.delivery_bytes)) findings.push_back(*note);

    if (has_errors(findings)) {
      result.end = End::failed;
      result.kind = DeliveryReport::Kind::refused;
      return result;
    }
    if (request.check_only) {
      result.end = End::done;
      result.kind = DeliveryReport::Kind::checked;
      return result;
    }
    if (request.checks_done) request.checks_done();
    write_delivery(request, checked, result, host, result);
  } catch (const std::exception& e) {
    // A failure after Ctrl+C, such as a copy that the signal broke off, is the stop.
    result.end = host.stop_requested() ? End::stopped : End::failed;
    result.kind = DeliveryReport::Kind::other;
    result.failure.text = e.what();
  }
  return result;
}
