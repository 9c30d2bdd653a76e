/*
 * Turns what is known about a photo, its record and the delivery as a whole into findings, and
 * renders those findings as report text. The checks append to a list the caller owns and never
 * stop the run themselves; a caller asks has_errors afterwards to decide whether to refuse. Most
 * checks look at one photo, while check_duplicates needs the photos and their facts complete and
 * in the same order. For output, finding_line forms each line, and write_report sends those lines
 * and then the summary to a callback. Nothing is kept between calls except the constant table of
 * editing programs.
 */
#include "delivery/delivery_checks.h"

#include <cstdio>
#include <map>
#include <utility>

#include "delivery/delivery_text.h"
#include "delivery/photo_fields.h"
#include "photo/shoot_date_text.h"
#include "platform/local_time.h"
#include "text/shown_text.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace {

// Pads to at least two digits, so 5 gives "05"; a longer number keeps its digits.
std::string two(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string date_text(int year, int month, int day) {
  return std::to_string(year) + "/" + two(month) + "/" + two(day);
}
std::string date_text(const CalendarDate& d) { return date_text(d.year, d.month, d.day); }

// Gives for example "2024/04/05 09:03:07", the form used both in findings and in the list of
// shooting times.
std::string date_time_text(const ShootDateTime& t) {
  return date_text(t.year, t.month, t.day) + " " + two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long days_from_civil(int y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day comes last in its year. No month length then depends on whether the year is a leap year.
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted by 399 to round down; yoe then
  // stays within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // The day within the March-based year, from 0 for 1 March: (153 * months + 2) / 5 gives the days
  // before the month, for example 31 for April and 306 for January.
  const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 moves the zero to 1970-01-01. That date gives
  // y = 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// No time zone is applied, so the value serves for the difference between two times of the same
// clock, also across midnight or a year's end.
long long seconds_of(const ShootDateTime& t) {
  return days_from_civil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

// The character as the report shows it: the character itself unless it is a control character.
std::string shown_character(char32_t c) {
  const std::string code = code_point_text(c);
  // Control characters (C0, DEL and C1) have no visible form and could disturb the line, so the
  // code point stands alone for them.
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return code;
  return "「" + u32_to_utf8(c) + "」(" + code + ")";
}

// Files the finding under the photo's source path. Checks that have no photo record, such as
// check_text, push their findings directly instead.
void add(Findings& out, Severity severity, const DeliveryPhoto& photo, std::string field, std::string text,
         FindingKind kind = FindingKind::other) {
  out.push_back({severity, photo.source, std::move(field), std::move(text), kind});
}

}  // namespace

const char* severity_text(Severity severity) {
  switch (severity) {
    case Severity::error: return "エラー";
    case Severity::warning: return "警告";
    case Severity::note: return "注意";
  }
  // Reached just for a value outside the enum. The switch has no default label, so a compiler that
  // warns about unhandled enumerators can point out a newly added one.
  return "";
}

// A kind added to the enum needs its caption here; other has none and gives an empty text.
std::string kind_caption(FindingKind kind) {
  switch (kind) {
    case FindingKind::pixels_below_guide: return "画素数が100万画素に足りません";
    case FindingKind::pixels_above_guide: return "画素数が300万画素を超えています";
    case FindingKind::updated_after_shooting: return "更新日時が撮影日時より後です";
    case FindingKind::editing_software: return "編集ソフトで保存されています";
    case FindingKind::outside_period: return "撮影日が工期の外です";
    case FindingKind::identical_bytes: return "同じ内容の写真があります";
    case FindingKind::full_width_alphanumerics: return "全角の英数字を半角にしました";
    case FindingKind::blackboard_work_type: return "黒板の工種と工種フォルダが異なります";
    case FindingKind::damaged_blackboard: return "黒板情報(XMP)が壊れています";
    case FindingKind::entry_without_photo: return "写真情報の写真がありません";
    case FindingKind::edited_size: return "画像の大きさがEXIFの記録と異なります";
    case FindingKind::invalid_date_time_original: return "撮影日時(DateTimeOriginal)が日時として読めません";
    case FindingKind::no_work_type: return "工種がありません";
    case FindingKind::other_picture: return "写真として納品していないファイルがあります";
    case FindingKind::other: break;
  }
  return "";
}

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid. The order of the names does not matter, because editing_program_of takes the longest
// match.
const std::vector<std::string>& editing_programs() {
  static const std::vector<std::string> programs{
      "Adobe Photoshop",
      "Adobe Photoshop Lightroom",
      "Adobe Lightroom",
      "GIMP",
      "Paint.NET",
      "Picasa",
      "Microsoft Windows Photo Viewer",  // its rotation rewrites the photo
      "Windows Photo Editor",
      "Microsoft Photos",
      "Windows Live Photo Gallery",
      "IrfanView",
      "ACDSee",
      "XnView",
      "XnViewMP",
      "darktable",
      "RawTherapee",
      "Capture One",
      "Affinity Photo",
      "Luminar",
      "Snapseed",
      "PhotoScape",
      "Pixelmator",
      "digiKam",
      "Shotwell",
  };
  return programs;
}

std::optional<std::string> editing_program_of(std::string_view software) {
  // Both sides are lowered, so "gimp 2.10" matches "GIMP". An empty tag starts with none of the
  // names and gives no program.
  const std::string tag = ascii_lower(trim_unicode(software));
  const std::string* found = nullptr;
  for (const std::string& program : editing_programs()) {
    const std::string name = ascii_lower(program);
    if (!tag.starts_with(name)) continue;
    // A tag that ends with the name is treated as if a space followed. The tag is already lower
    // case, so testing a to z covers capitals too, while a digit, space or punctuation mark lets
    // the match stand.
    const char next = tag.size() > name.size() ? tag[name.size()] : ' ';
    if (next >= 'a' && next <= 'z') continue;  // "XnViewMP" is not "XnView" followed by a version
    // The longest name wins: "Adobe Photoshop Lightroom 5.0" also starts with "Adobe Photoshop",
    // but is reported as Lightroom.
    if (found == nullptr || program.size() > found->size()) found = &program;
  }
  if (found == nullptr) return std::nullopt;
  return *found;
}

void check_work_type_given(const DeliveryPhoto& photo, Findings& out) {
  // A work type that is present but empty counts as missing, and photos of another major class are
  // left alone.
  if (photo.major_class != construction_major_class || (photo.work_type && !photo.work_type->empty())) return;
  add(out, Severity::warning, photo, "工種",
      "工種がありません。工種フォルダの下に置くか、黒板か写真情報で指定してください。", FindingKind::no_work_type);
}

// Each early return marks a state in which the later checks would have no sound values to work on.
// Past the damaged test the checks are independent, so one photo can collect several findings.
void check_photo_file(const DeliveryPhoto& photo, const PhotoFacts& facts, Findings& out) {
  if (facts.format == PhotoFormat::unreadable) {
    add(out, Severity::error, photo, "写真ファイル", "ファイルを読み込めません。");
    return;
  }
  // Comes before the format tests, so a photo over a limit is reported for the limit whatever its
  // format. The text in over_limit is a sentence without its full stop.
  if (!facts.over_limit.empty()) {
    add(out, Severity::error, photo, "写真ファイル", facts.over_limit + "。");
    return;
  }
  // Kept apart from the general format error below so that the message can name HEIC.
  if (facts.format == PhotoFormat::heif) {
    add(out, Severity::error, photo, "写真ファイル",
        "HEIC形式の写真は納品できません。JPEGで撮影するか、JPEGに書き出してください。");
    return;
  }
  if (facts.format != PhotoFormat::jpeg) {
    add(out, Severity::error, photo, "写真ファイル",
        "JPEG形式ではありません。JPEGで撮影するか、JPEGに書き出してください。");
    return;
  }
  if (facts.damaged) {
    add(out, Severity::error, photo, "写真ファイル", "写真が壊れています（JPEGのデータが途中で切れています）: " + photo.source);
    return;
  }
  // The two date findings exclude each other: without a usable date there is an error, and the
  // warning is for a date that exists although DateTimeOriginal does not read as one.
  if (!delivery_shoot_date(facts))
    add(out, Severity::error, photo, "撮影年月日", "EXIFに撮影日時(DateTimeOriginal/DateTime)がありません。");
  else if (facts.shoot_date.original_invalid)
    add(out, Severity::warning, photo, "撮影年月日",
        "撮影日時(DateTimeOriginal「" + facts.date_time_original_text + "」)が日時として読めないため、更新日時(DateTime「" +
            facts.date_time_text + "」)を撮影年月日にしました。",
        FindingKind::invalid_date_time_original);

  // Widened before multiplying, so large dimensions cannot overflow int. Both limits are
  // inclusive: 1280×960 = 1,228,800 passes, 1024×768 = 786,432 is below and 2048×1536 = 3,145,728
  // is above.
  const long long pixels = static_cast<long long>(facts.width) * facts.height;
  if (pixels < min_effective_pixels || pixels > max_effective_pixels)
    add(out, Severity::warning, photo, "有効画素数",
        std::to_string(facts.width) + "×" + std::to_string(facts.height) + " = " + std::to_string(pixels) +
            "画素です(目安は100万～300万画素)。",
        pixels < min_effective_pixels ? FindingKind::pixels_below_guide : FindingKind::pixels_above_guide);

  // Compared only when EXIF records both dimensions. Width and height are matched separately, so a
  // picture whose sides were swapped is reported too.
  if (facts.exif_width && facts.exif_height && (*facts.exif_width != facts.width || *facts.exif_height != facts.height))
    add(out, Severity::warning, photo, "有効画素数",
        "画像の大きさがEXIFの記録と異なります（編集された可能性があります）: 画像 " + std::to_string(facts.width) + "×" +
            std::to_string(facts.height) + "、EXIF " + std::to_string(*facts.exif_width) + "×" +
            std::to_string(*facts.exif_height),
        FindingKind::edited_size);

  // A lag of up to 60 seconds is accepted: 60 passes and 61 is reported. A DateTime earlier than
  // the original gives a negative difference and no finding.
  if (facts.date_time_original && facts.date_time &&
      seconds_of(*facts.date_time) - seconds_of(*facts.date_time_original) > 60)
    add(out, Severity::warning, photo, "撮影年月日",
        "更新日時(DateTime " + date_time_text(*facts.date_time) + ")が撮影日時(DateTimeOriginal " +
            date_time_text(*facts.date_time_original) + ")より後です。編集された写真の可能性があります。",
        FindingKind::updated_after_shooting);

  // The finding quotes the tag as the file has it, version included, rather than the name from the
  // table.
  if (editing_program_of(facts.software))
    add(out, Severity::warning, photo, "EXIF Software",
        "編集ソフト「" + facts.software + "」で保存されています。編集された写真の可能性があります。",
        FindingKind::editing_software);
}

// The two tests are independent, so one text can give two errors. Only the first refused character
// is named, even when there are several.
void check_text(const std::string& source, const char* field, const std::string& text, Findings& out) {
  if (std::optional<char32_t> c = first_refused_character(text))
    out.push_back({Severity::error, source, field, "使えない文字" + shown_character(*c) + "があります: " + text});
  if (!fits_delivery_length(text))
    out.push_back({Severity::error, source, field,
                   "全角換算で" + full_width_length_text(half_width_units(text)) + "文字あります。" +
                       std::to_string(max_delivery_text_length) + "文字以内にしてください。"});
}

void check_texts(const DeliveryPhoto& photo, Findings& out) {
  for (const DeliveryTextField& field : text_fields(photo)) check_text(photo.source, field.name, *field.text, out);
}

// Changes the caller's text in place. The finding is built before the move, since it quotes both
// the old and the new text.
void make_half_width(const std::string& source, const char* field, std::string& text, Findings& out) {
  std::string changed = with_half_width_alphanumerics(text);
  if (changed == text) return;
  out.push_back({Severity::warning, source, field, "全角の英数字を半角にしました: " + text + " → " + changed,
                 FindingKind::full_width_alphanumerics});
  text = std::move(changed);
}

// The photo is taken by value and the fields point into that copy, so the caller's record stays as
// it was and the changed copy is returned.
DeliveryPhoto with_half_width_alphanumerics(DeliveryPhoto photo, Findings& out) {
  for (const EditableTextField& field : editable_text_fields(photo)) {
    // Wrapped in a string_view so that characters are compared and not addresses.
    if (std::string_view(field.name) == "写真ファイル日本語名") continue;  // a file's name is not ours to change
    make_half_width(photo.source, field.name, *field.text, out);
  }
  return photo;
}

// Relies on japanese_name having been left unset because the file name did not qualify. The
// reasons are tried in turn; the length is not measured here but is what remains when the other
// two do not apply.
void note_japanese_name_left_out(const DeliveryPhoto& photo, std::string_view file_name, Findings& out) {
  if (photo.japanese_name) return;
  const std::string name = nfc(file_name);
  std::string why;
  if (std::optional<char32_t> c = first_refused_character(name))
    why = "使えない文字" + shown_character(*c) + "があるため";
  else if (with_half_width_alphanumerics(name) != name)
    why = "全角の英数字があるため";
  else
    why = "全角換算で" + std::to_string(max_delivery_text_length) + "文字を超えるため";
  add(out, Severity::note, photo, "写真ファイル日本語名",
      "ファイル名「" + name + "」には" + why + "、写真ファイル日本語名は書き込みません。");
}

void check_shoot_date_in_period(const DeliveryPhoto& photo, const PhotoFacts& facts,
                                const ContractPeriod& period, Findings& out, Severity severity) {
  const std::optional<ShootDateTime> shot = delivery_shoot_date(facts);
  // A photo without a shoot date is already an error from check_photo_file, so nothing is added
  // here.
  if (!shot) return;
  const CalendarDate day{shot->year, shot->month, shot->day};
  if (period.contains(day)) return;
  add(out, severity, photo, "撮影年月日",
      "撮影日 " + date_text(day) + " が工期(" + date_text(period.first) + "～" + date_text(period.last) +
          ")の外です。",
      FindingKind::outside_period);
}

// Tells a period that was left blank, spaces included, from one that was entered but does not read
// as dates. The photo is empty because the finding concerns the whole project.
Finding period_not_checked(std::string_view kouki) {
  const std::string text = trim_unicode(kouki).empty()
                               ? "工期が入力されていないため、撮影日と工期の照合はしていません。"
                               : "工期「" + std::string(kouki) +
                                     "」を日付の範囲として読めないため、撮影日と工期の照合はしていません。";
  return {Severity::note, "", "工期", text};
}

Finding other_picture_finding(const std::string& relative) {
  return {Severity::warning, relative, "写真ファイル", "写真として納品していません（納品できるのはJPEGの写真です）。",
          FindingKind::other_picture};
}

void check_photo_count(std::size_t count, Findings& out) {
  if (count <= max_delivery_photos) return;
  out.push_back({Severity::error, "", "シリアル番号",
                 "写真が" + std::to_string(count) + "枚あります。納品できるのは" +
                     std::to_string(max_delivery_photos) + "枚までです。"});
}

void check_duplicates(const std::vector<DeliveryPhoto>& photos, const std::vector<PhotoFacts>& facts,
                      const std::function<bool(std::size_t, std::size_t)>& same_bytes, Findings& out) {
  // A multimap, because different files may share a size and hash; each of them has to stay
  // available for comparison with later photos.
  std::multimap<std::pair<std::uintmax_t, std::uint64_t>, std::size_t> seen;
  for (std::size_t j = 0; j < photos.size(); ++j) {
    if (!facts[j].hash) continue;  // not read, so nothing to compare
    const auto key = std::make_pair(facts[j].byte_count, *facts[j].hash);
    const auto [first, last] = seen.equal_range(key);
    // Equal keys keep their insertion order, so the earliest equal photo is found first. With
    // three identical photos A, B and C, both B and C name A, which makes two warnings.
    for (auto it = first; it != last; ++it) {
      if (!same_bytes(it->second, j)) continue;
      add(out, Severity::warning, photos[j], "写真ファイル",
          photos[it->second].source + " と同じ内容のファイルです。", FindingKind::identical_bytes);
      break;
    }
    // Added after the search, so a photo is never compared with itself.
    seen.emplace(key, j);
  }
}

std::size_t count_of(const Findings& findings, Severity severity) {
  std::size_t n = 0;
  for (const Finding& f : findings) n += f.severity == severity ? 1 : 0;
  return n;
}

bool has_errors(const Findings& findings) { return count_of(findings, Severity::error) > 0; }

// Empty parts are left out with their separators, so a finding on the whole delivery is just
// severity and text.
std::string finding_line(const Finding& finding) {
  std::string line = severity_text(finding.severity);
  line += ": ";
  if (!finding.photo.empty()) line += finding.photo + " ";
  if (!finding.field.empty()) line += "[" + finding.field + "] ";
  line += finding.text;
  // Escaped once the line is complete, so a line break in a file name cannot split a finding in
  // two. Callers add the real line break afterwards.
  return escape_controls(line);
}

std::string gigabytes_text(std::uint64_t bytes) {
  constexpr std::uint64_t tenth = 100'000'000;
  // Rounding up by the remainder avoids adding to bytes, which could overflow. 4,700,000,000 gives
  // 47 tenths, "4.7"; one byte more gives 48, "4.8", so the note on media size never shows 4.7 GB
  // as too large. Zero bytes give "0.0".
  const std::uint64_t tenths = bytes / tenth + (bytes % tenth != 0 ? 1 : 0);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::optional<Finding> media_size_note(std::uint64_t delivery_bytes) {
  if (delivery_bytes <= dvd_bytes) return std::nullopt;
  // A note and not a warning, so the size neither blocks the delivery nor changes the counts in
  // the summary.
  return Finding{Severity::note, "", "",
                 "納品データは " + gigabytes_text(delivery_bytes) + " GB です。DVD-R（4.7 GB）1枚に入りません。"};
}

// Notes are not counted here, so a report can list lines that the summary's totals do not include.
std::string summary_line(const Findings& findings, std::size_t photo_count, std::size_t blackboard_count,
                         std::size_t drawing_count, std::uint64_t delivery_bytes) {
  return "エラー " + std::to_string(count_of(findings, Severity::error)) + " 件、警告 " +
         std::to_string(count_of(findings, Severity::warning)) + " 件、写真 " + std::to_string(photo_count) +
         " 枚、黒板情報あり " + std::to_string(blackboard_count) + " 枚" +
         (drawing_count > 0 ? "、参考図 " + std::to_string(drawing_count) + " 枚" : "") + "、" +
         gigabytes_text(delivery_bytes) + " GB";
}

std::string shooting_times_line(const DeliveryPhoto& photo, const PhotoFacts& facts, const FileTime& modified) {
  const auto exif = [](const std::optional<ShootDateTime>& t) { return t ? date_time_text(*t) : std::string(); };
  // DateTimeOriginal where the shoot date looks for it: the Exif sub-IFD, else IFD0.
  const std::optional<ShootDateTime> original =
      facts.date_time_original ? facts.date_time_original : parse_exif_datetime(facts.date_time_original_text);
  // Stays empty when the time cannot be converted; the column is still written, so the tabs keep
  // their number.
  std::string local;
  // std::tm counts years from 1900 and months from 0, hence the two additions.
  if (const std::optional<std::tm> tm = to_local_time(static_cast<std::time_t>(modified.seconds)))
    local = date_time_text({tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday, tm->tm_hour, tm->tm_min, tm->tm_sec});
  return photo.file_name + "\t" + escape_controls(photo.source) + "\t" + photo.shoot_date + "\t" +
         exif(original) + "\t" + exif(facts.date_time) + "\t" + local + "\n";
}

std::string findings_text(const Findings& findings) {
  std::string text;
  for (const Finding& f : findings) text += finding_line(f) + "\n";
  return text;
}

void write_report(const Findings& findings, std::size_t photo_count, std::size_t blackboard_count,
                  std::size_t drawing_count, std::uint64_t delivery_bytes,
                  const std::function<void(std::string_view)>& write) {
  for (const Finding& f : findings) write(finding_line(f) + "\n");
  write(summary_line(findings, photo_count, blackboard_count, drawing_count, delivery_bytes) + "\n");
}

// Collects the output of write_report in a string, so the streamed and the whole report cannot
// differ.
std::string report_text(const Findings& findings, std::size_t photo_count, std::size_t blackboard_count,
                        std::size_t drawing_count, std::uint64_t delivery_bytes) {
  std::string text;
  write_report(findings, photo_count, blackboard_count, drawing_count, delivery_bytes,
               [&text](std::string_view line) { text += line; });
  return text;
}
