#pragma once
// The checks an inspector runs on a delivery, as data: each finding names its severity, the
// photo (path relative to the project folder), the field and what is wrong.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/contract_period.h"
#include "delivery/delivery_photo.h"
#include "delivery/photo_facts.h"
#include "platform/file_times.h"

enum class Severity {
  error,    // the delivery would fail inspection: nothing is delivered
  warning,  // delivered, but worth a look
  note,     // a check that could not be made; counts as neither
};

// Which check a finding comes from, where the window groups many findings of one check.
enum class FindingKind {
  other,
  pixels_below_guide,
  pixels_above_guide,
  updated_after_shooting,
  editing_software,
  outside_period,
  identical_bytes,
  full_width_alphanumerics,
  blackboard_work_type,
  damaged_blackboard,
  entry_without_photo,
  edited_size,
  invalid_date_time_original,
  other_picture,
  no_work_type,
};

struct Finding {
  Severity severity;
  std::string photo;  // relative to the project folder; empty for the project as a whole
  std::string field;
  std::string text;
  FindingKind kind = FindingKind::other;
};

// "エラー", "警告", "注意": how a line and a heading name the severity.
const char* severity_text(Severity severity);

// What the findings of a kind say together, as one line of the window's list.
std::string kind_caption(FindingKind kind);

using Findings = std::vector<Finding>;

// Serial numbers have seven digits.
inline constexpr std::size_t max_delivery_photos = 9'999'999;
inline constexpr long long min_effective_pixels = 1'000'000;
inline constexpr long long max_effective_pixels = 3'000'000;

// Programs whose name in the EXIF Software tag shows a photo was edited or saved again: the one
// table of them.
const std::vector<std::string>& editing_programs();
// The program of the table the Software tag names: the tag starts with its name, letter case
// aside, and what follows is no further letter (a version, a platform); nothing for a camera's
// or phone's firmware and for blackboard apps.
std::optional<std::string> editing_program_of(std::string_view software);

// Errors: over a photo limit; not a JPEG; a JPEG that does not decode; no shoot date.
// Warnings: effective pixels outside the guide, signs of editing. In that order: a photo with
// one of the first three errors gets no further finding.
void check_photo_file(const DeliveryPhoto& photo, const PhotoFacts& facts, Findings& out);
// Errors for every text of the record with a refused character or over 127 characters.
void check_texts(const DeliveryPhoto& photo, Findings& out);
// The same for one text of `source` (a photo or a drawing, relative to the project folder).
void check_text(const std::string& source, const char* field, const std::string& text, Findings& out);
// The photo with full-width digits and Latin letters in its texts made half-width, each text so
// changed a warning; its Japanese file name is left as it is.
DeliveryPhoto with_half_width_alphanumerics(DeliveryPhoto photo, Findings& out);
// The same for one text of `source`.
void make_half_width(const std::string& source, const char* field, std::string& text, Findings& out);
// A note when the photo's own name cannot be its 写真ファイル日本語名, saying why.
void note_japanese_name_left_out(const DeliveryPhoto& photo, std::string_view file_name, Findings& out);
// A finding when the shoot date lies outside the contract period: a warning, or an error where
// the project file's "工期外の撮影日" says so.
void check_shoot_date_in_period(const DeliveryPhoto& photo, const PhotoFacts& facts,
                                const ContractPeriod& period, Findings& out, Severity severity = Severity::warning);
// One line when the contract period does not read as a date range.
Finding period_not_checked(std::string_view kouki);
// Warning for a 工事 photo that has no 工種 from its folders, blackboard or entry.
void check_work_type_given(const DeliveryPhoto& photo, Findings& out);
// Warning for a picture of another format in a photo folder (`relative` to the project): it is
// not handed in, and the contractor is told so.
Finding other_picture_finding(const std::string& relative);
// Error when there are more photos than serial numbers.
void check_photo_count(std::size_t count, Findings& out);

// Photos with identical bytes, found by the hashes the photos' reads took. `same_bytes(i, j)`
// confirms byte for byte that photos i and j are equal once their sizes and hashes agree. One warning per photo that repeats an earlier one,
// naming both.
void check_duplicates(const std::vector<DeliveryPhoto>& photos, const std::vector<PhotoFacts>& facts,
                      const std::function<bool(std::size_t, std::size_t)>& same_bytes, Findings& out);

std::size_t count_of(const Findings& findings, Severity severity);
bool has_errors(const Findings& findings);

// One line per finding; control characters of names and texts show as "\x1b" escapes.
std::string finding_line(const Finding& finding);
// A delivery's size as the summary and the media note give it: gigabytes of 10^9 bytes with
// one decimal, rounded up ("0.1" for a few bytes).
std::string gigabytes_text(std::uint64_t bytes);
// What a DVD-R holds; a delivery over it gets a note.
inline constexpr std::uint64_t dvd_bytes = 4'700'000'000;
// "注意: 納品データは {x.x} GB です。DVD-R（4.7 GB）1枚に入りません。" when the delivery is over a
// DVD-R; nothing otherwise.
std::optional<Finding> media_size_note(std::uint64_t delivery_bytes);

// "エラー 0 件、警告 2 件、写真 12 枚、黒板情報あり 3 枚、0.1 GB"; `blackboard_count` counts the
// photos with blackboard information; "、参考図 2 枚" follows when there are reference drawings;
// the delivery's size in gigabytes ends it.
std::string summary_line(const Findings& findings, std::size_t photo_count, std::size_t blackboard_count,
                         std::size_t drawing_count, std::uint64_t delivery_bytes);
// The findings' lines followed by the summary line, each ending in a line break, handed to
// `write` a line at a time: the report is never held whole.
void write_report(const Findings& findings, std::size_t photo_count, std::size_t blackboard_count,
                  std::size_t drawing_count, std::uint64_t delivery_bytes,
                  const std::function<void(std::string_view)>& write);
// The same as one text.
std::string report_text(const Findings& findings, std::size_t photo_count, std::size_t blackboard_count,
                        std::size_t drawing_count, std::uint64_t delivery_bytes);

// The report's list for the inspector who compares a photo's dates, after the summary: its
// heading (after an empty line), then one tab-separated line per photo in serial order.
inline constexpr const char* shooting_times_heading = "撮影日時の一覧";
// The file in PIC, the original's path, 撮影年月日 as written, EXIF DateTimeOriginal and DateTime
// ("YYYY/MM/DD HH:MM:SS", empty when absent) and the original's modification time in local time
// in the same form.
std::string shooting_times_line(const DeliveryPhoto& photo, const PhotoFacts& facts, const FileTime& modified);
// The findings, a line each, each ending in a line break.
std::string findings_text(const Findings& findings);
