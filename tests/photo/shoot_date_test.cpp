/*
 * Checks how a photo's shoot date is read from its EXIF block and written as text. The first two
 * tests work on text alone: a strict parser yields a real date or nothing, and a formatter writes
 * it in one of two forms. The rest build small files in a temporary directory and ask for the date
 * by path. The readable form comes only from EXIF, while the compact form falls back to the file's
 * own times, so comparing both tells where a date came from.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "photo/exif_date.h"
#include "photo/shoot_date_text.h"
#include "platform/local_time.h"
#include "support/jpeg_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/fifo_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Takes the date from contents held in memory, to compare with the answer for the path. The buffer
// has to outlive the call.
ExifShootDate from_bytes(const fs::path& photo) {
  const std::string bytes = read_file(photo);
  return shoot_date_of(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Parses and then writes the readable form, with an empty string for text the parser refuses.
// One-digit fields come back padded: 2024:1:5 9:3:7 gives 2024/01/05 09:03:07.
std::string form1(std::string_view value) {
  auto t = parse_exif_datetime(value);
  return t ? format_shoot_date(*t, ShootDateForm::readable) : "";
}

// White space around the value is dropped, but between date and time exactly one space is
// accepted. February 29 passes in 2000, which 400 divides, and fails in 1900, which it does not.
TEST(ExifDateText, ReadsStrictlyWithOneDigitFieldsAndRealDates) {
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"2024:01:31 09:15:02", "2024/01/31 09:15:02"},
      {"  2024:01:31 09:15:02\n", "2024/01/31 09:15:02"},
      {"\t2024:01:31 09:15:02\r\n ", "2024/01/31 09:15:02"},
      {"2024:1:5 9:3:7", "2024/01/05 09:03:07"},
      {"2024:02:29 23:59:59", "2024/02/29 23:59:59"},
      {"2000:02:29 00:00:00", "2000/02/29 00:00:00"},
      {"2024:02:30 10:00:00", ""},
      {"2023:02:29 10:00:00", ""},
      {"1900:02:29 10:00:00", ""},
      {"2024:04:31 10:00:00", ""},
      {"2024:13:01 10:00:00", ""},
      {"2024:00:10 10:00:00", ""},
      {"2024:01:00 10:00:00", ""},
      {"2024:01:31 24:00:00", ""},
      {"2024:01:31 09:60:00", ""},
      {"2024:01:31 09:15:60", ""},
      {"0000:00:00 00:00:00", ""},
      {"    :  :     :  :  ", ""},
      {"", ""},
      {"2024:01:31  09:15:02", ""},  // two spaces
      {"2024:01:31T09:15:02", ""},
      {"2024-01-31 09:15:02", ""},
      {"24:01:31 09:15:02", ""},
      {"20240:01:31 09:15:02", ""},
      {"2024:001:31 09:15:02", ""},
      {"2024:01:31 09:15:02.50", ""},
      {"2024:01:31 09:15", ""},
      {"2024:01:31 09:15:02 x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(form1(c.value), c.expected) << '"' << c.value << '"';
}

TEST(ExifDateText, WritesBothFormsZeroPaddedAndNothingForOtherForms) {
  ShootDateTime t{2024, 1, 5, 9, 3, 7};
  EXPECT_EQ(format_shoot_date(t, ShootDateForm::compact), "20240105090307");
  EXPECT_EQ(format_shoot_date(t, ShootDateForm::readable), "2024/01/05 09:03:07");
  EXPECT_EQ(format_shoot_date(t, static_cast<ShootDateForm>(2)), "");
  EXPECT_EQ(format_shoot_date(t, static_cast<ShootDateForm>(-1)), "");
}

// Sets the file's modification time to a local wall-clock time.
void set_local_mtime(const fs::path& p, int year, int month, int day, int hour, int minute, int second) {
  // The file clock may count from another epoch than the system clock, so the time is converted
  // between them, not copied as a number.
  auto sys = std::chrono::system_clock::from_time_t(local_time_of(year, month, day, hour, minute, second));
  fs::last_write_time(p, std::chrono::file_clock::from_sys(sys));
}

class ShootDate : public ::testing::Test {
 protected:
  // A small JPEG with the given EXIF block, modified at 2020-06-15 12:34:56 local time, so a
  // fallback to the file time is told apart from a date read from EXIF.
  fs::path photo(const std::string& name, const ExifSpec& spec) {
    fs::path p = make_jpeg(dir.path() / name, 16, 16, {90, exif_app1(spec)});
    // Set after the file is written, since writing would stamp it with the present time.
    set_local_mtime(p, 2020, 6, 15, 12, 34, 56);
    return p;
  }
  TempDir dir;
};

// The moment that photo() stamps on its files, in the compact form; the two have to change
// together.
constexpr const char* file_time_form0 = "20200615123456";

// The original shoot time wins wherever it is stored; the time of the last change only stands
// in for it.
TEST_F(ShootDate, DateTimeOriginalWhenValidElseDateTimeElseTheFileTimeForNamesOnly) {
  // A row with file_time_form0 and an empty form1 has no usable EXIF date: the compact form falls
  // back, the readable one stays empty. original_invalid tells a present but unreadable original
  // from an absent one. It is true for February 30 and for blanks between colons, yet false for an
  // empty original, which counts as absent, and for a bad date in the change time alone.
  struct Case {
    const char* name;
    ExifSpec spec;
    const char* form0;
    const char* form1;
    bool original_invalid = false;
  } cases[] = {
      {"sub_directory_only", {{}, 0, "2024:05:03 08:15:00"}, "20240503081500", "2024/05/03 08:15:00"},
      {"ifd0_original_only", {{{tag_date_time_original, "2023:05:06 07:08:09"}}}, "20230506070809",
       "2023/05/06 07:08:09"},
      {"ifd0_datetime_only", {{{tag_date_time, "2024:01:31 09:15:02"}}}, "20240131091502", "2024/01/31 09:15:02"},
      // Taken 2024-05-03, edited a month later.
      {"both_differ", {{{tag_date_time, "2024:06:03 18:00:00"}}, 0, "2024:05:03 08:15:00"}, "20240503081500",
       "2024/05/03 08:15:00"},
      {"both_in_ifd0_datetime_first",
       {{{tag_date_time, "2024:01:31 09:15:02"}, {tag_date_time_original, "2023:05:06 07:08:09"}}},
       "20230506070809", "2023/05/06 07:08:09"},
      {"sub_directory_before_ifd0_original",
       {{{tag_date_time_original, "2023:05:06 07:08:09"}}, 0, "2024:05:03 08:15:00"}, "20240503081500",
       "2024/05/03 08:15:00"},
      {"invalid_original_valid_datetime",
       {{{tag_date_time, "2024:06:03 18:00:00"}}, 0, "2024:02:30 10:00:00"}, "20240603180000",
       "2024/06/03 18:00:00", true},
      {"blank_original_valid_datetime",
       {{{tag_date_time, "2024:06:03 18:00:00"}}, 0, "    :  :     :  :  "}, "20240603180000",
       "2024/06/03 18:00:00", true},
      {"invalid_datetime_valid_original",
       {{{tag_date_time, "2024:02:30 10:00:00"}, {tag_date_time_original, "2023:05:06 07:08:09"}}},
       "20230506070809", "2023/05/06 07:08:09"},
      {"both_invalid", {{{tag_date_time, "2024:13:01 10:00:00"}}, 0, "2024:02:30 10:00:00"}, file_time_form0, "",
       true},
      {"other_tags_passed_over",
       {{{tag_make, "Camera"}, {tag_date_time, "2024:01:31 09:15:02"}}, 6},
       "20240131091502",
       "2024/01/31 09:15:02"},
      {"empty_original_passed_over",
       {{{tag_date_time_original, ""}, {tag_date_time, "2024:01:31 09:15:02"}}},
       "20240131091502",
       "2024/01/31 09:15:02"},
      {"padded", {{{tag_date_time, " 2024:01:31 09:15:02\n"}}}, "20240131091502", "2024/01/31 09:15:02"},
      {"blank_digits", {{{tag_date_time, "    :  :     :  :  "}}}, file_time_form0, ""},
      {"neither", {{{tag_make, "Camera"}}}, file_time_form0, ""},
      {"no_entries", {}, file_time_form0, ""},
  };
  for (const Case& c : cases) {
    fs::path p = photo(std::string(c.name) + ".jpg", c.spec);
    EXPECT_EQ(get_exif_datetime(p, ShootDateForm::compact), c.form0) << c.name;
    EXPECT_EQ(get_exif_datetime(p, ShootDateForm::readable), c.form1) << c.name;
    EXPECT_EQ(get_exif_datetime(p, static_cast<ShootDateForm>(2)), "") << c.name;
    const ExifShootDate shot = read_shoot_date(p);
    // Reading the date as a value does not use the file time, so the rows that fall back above
    // must have no date here.
    EXPECT_EQ(shot.date ? format_shoot_date(*shot.date, ShootDateForm::readable) : "", c.form1) << c.name;
    EXPECT_EQ(shot.original_invalid, c.original_invalid) << c.name;
    // The ledger reads it from the bytes it has already read, with the same answer.
    const ExifShootDate read = from_bytes(p);
    EXPECT_EQ(read.date ? format_shoot_date(*read.date, ShootDateForm::readable) : "", c.form1) << c.name;
    EXPECT_EQ(read.original_invalid, c.original_invalid) << c.name;
  }
}

TEST_F(ShootDate, WithoutExifFormZeroTakesTheEarlierFileTime) {
  fs::path p = make_jpeg(dir.path() / "plain.jpg", 16, 16);
  // The stamp goes on after the file is created, leaving creation as the later of the two times.
  // The compact form therefore shows 2024-02-01 08:00:00, the modification time.
  set_local_mtime(p, 2024, 2, 1, 8, 0, 0);  // before its creation (now)
  EXPECT_EQ(get_exif_datetime(p, ShootDateForm::compact), "20240201080000");
  EXPECT_EQ(get_exif_datetime(p, ShootDateForm::readable), "");
}

TEST_F(ShootDate, ModificationAfterCreationGivesTheCreationTime) {
  // One second of slack: the texts compared below hold whole seconds, and a file system may stamp
  // a file from a clock that lags slightly behind.
  auto before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - 1;
  fs::path p = make_jpeg(dir.path() / "future.jpg", 16, 16);
  set_local_mtime(p, 2035, 1, 1, 0, 0, 0);
  std::string date = get_exif_datetime(p, ShootDateForm::compact);
  // Both texts need the same length for the comparisons below: with fixed-width digits from year
  // down to second, text order is time order.
  ASSERT_EQ(date.size(), 14u);
  std::tm local = to_local_time(before).value();
  char earliest[32];
  std::strftime(earliest, sizeof earliest, "%Y%m%d%H%M%S", &local);
  EXPECT_GE(date, earliest);
  EXPECT_LT(date, "20350101000000");
}

TEST_F(ShootDate, FilesWithoutADateAndMissingFilesNeverThrow) {
  fs::path text = dir.write("note.jpg", "not a photo at all");
  EXPECT_EQ(get_exif_datetime(text, ShootDateForm::readable), "");
  // The compact form still yields a date, from the file's times, so just its 14 digits are
  // checked, not their value.
  EXPECT_EQ(get_exif_datetime(text, ShootDateForm::compact).size(), 14u);
  fs::path cut = dir.write("cut.jpg", std::string("\xFF\xD8\xFF\xE1\x40\x00Exif\0\0MM", 14));
  EXPECT_EQ(get_exif_datetime(cut, ShootDateForm::readable), "");
  fs::path missing = dir.path() / "missing.jpg";
  // With no file there are no file times to fall back on, so even the compact form is empty.
  EXPECT_EQ(get_exif_datetime(missing, ShootDateForm::compact), "");
  EXPECT_EQ(get_exif_datetime(missing, ShootDateForm::readable), "");
}

TEST_F(ShootDate, FifoOrDeviceNamedLikeAPhotoHasNoDateNotEvenItsFileTimes) {
  const fs::path fifo = dir.path() / "x.jpg";
  if (!make_fifo(fifo)) GTEST_SKIP() << "no FIFOs here";
  // Before, reading its EXIF block waited for a writer forever.
  EXPECT_EQ(get_exif_datetime(fifo, ShootDateForm::compact), "");
  EXPECT_EQ(get_exif_datetime(fifo, ShootDateForm::readable), "");
  // The link is named like a photo but leads to a device; what it points to has to decide, not its
  // name.
  fs::create_symlink(some_device(), dir.path() / "y.jpg");
  EXPECT_EQ(get_exif_datetime(dir.path() / "y.jpg", ShootDateForm::compact), "");
}

TEST_F(ShootDate, MillionsOfFillBytesBeforeTheExifBlockAreWalkedQuickly) {
  std::vector<unsigned char> jpeg = make_jpeg_bytes(16, 16, {90, exif_app1({{{tag_date_time, "2024:01:31 09:15:02"}}})});
  // JPEG lets any number of 0xFF bytes precede a marker. Two bytes in is just behind the
  // start-of-image marker, so these 8,388,608 fill bytes stand before every later segment.
  jpeg.insert(jpeg.begin() + 2, 8 << 20, 0xFF);
  const fs::path p = dir.write("filled.jpg", std::string(jpeg.begin(), jpeg.end()));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(get_exif_datetime(p, ShootDateForm::readable), "2024/01/31 09:15:02");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(ShootDate, ReadsTheExifBlockOfAHeicPhoto) {
  fs::path with = write_heic(dir.path() / "with.heic", 64, 64,
                             {exif_app1({{{tag_date_time, "2024:01:31 09:15:02"}}})});
  EXPECT_EQ(get_exif_datetime(with, ShootDateForm::readable), "2024/01/31 09:15:02");
  EXPECT_EQ(get_exif_datetime(with, ShootDateForm::compact), "20240131091502");
  const ExifShootDate read = from_bytes(with);
  EXPECT_EQ(read.date ? format_shoot_date(*read.date, ShootDateForm::readable) : "", "2024/01/31 09:15:02");
  fs::path without = write_heic(dir.path() / "without.heic", 64, 64);
  EXPECT_FALSE(from_bytes(without).date);
  // This file did not come from photo(), so it gets the same stamp here to match file_time_form0.
  set_local_mtime(without, 2020, 6, 15, 12, 34, 56);
  EXPECT_EQ(get_exif_datetime(without, ShootDateForm::readable), "");
  EXPECT_EQ(get_exif_datetime(without, ShootDateForm::compact), file_time_form0);
}

}  // namespace
