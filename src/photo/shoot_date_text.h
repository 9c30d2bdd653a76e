#pragma once
// The text side of shoot dates: reading an EXIF date value and writing the two date forms.
#include <optional>
#include <string>
#include <string_view>

struct ShootDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads "YYYY:MM:DD HH:MM:SS" after trimming white space at both ends. Month, day and the
// time fields may have one digit; the whole text must match and name a real calendar date.
std::optional<ShootDateTime> parse_exif_datetime(std::string_view value);

// The two written forms of a shoot date.
enum class ShootDateForm {
  compact,   // "yyyymmddHHMMSS": the renaming's prefix
  readable,  // "yyyy/mm/dd HH:MM:SS": the ledger's footer
};

// The date in the given form; a value outside the enum gives "".
std::string format_shoot_date(const ShootDateTime& t, ShootDateForm format_flag);
