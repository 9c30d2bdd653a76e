#pragma once
// The contract period (工期) as the user types it in the project data: two dates joined by
// "～", "〜", "~", "-", "－" or "から" (an optional "まで" at the end), each written Y年M月D日,
// Y/M/D, Y-M-D or Y.M.D, with a four-digit year or 令和 or 平成, or an era's initial (R, H, S
// for 昭和, T for 大正) and a year number (元 is 1), digits half- or full-width, blanks anywhere.
#include <optional>
#include <string_view>

struct CalendarDate {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

struct ContractPeriod {
  CalendarDate first;
  CalendarDate last;  // both ends belong to the period
  bool contains(const CalendarDate& d) const { return first <= d && d <= last; }
};

// Nothing when the text does not read as such a range (or names no real calendar day).
std::optional<ContractPeriod> parse_contract_period(std::string_view utf8);

bool is_calendar_date(const CalendarDate& d);
