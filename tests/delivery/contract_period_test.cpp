/*
 * Exercises the reading of a contract period from free text into an optional pair of dates. One
 * table holds spellings that must give exact dates, another holds texts that must give no value,
 * and a last test checks which days the resulting period contains. The tables share small helpers
 * that build and compare optional periods.
 */
#include "delivery/contract_period.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct PeriodCase {
  const char* text;
  std::optional<ContractPeriod> expected;
};

// Returns an optional so that the result can stand directly in the expected column of a case.
std::optional<ContractPeriod> period(int y1, int m1, int d1, int y2, int m2, int d2) {
  return ContractPeriod{{y1, m1, d1}, {y2, m2, d2}};
}

// Two empty values count as equal and one empty value against a period does not; the ends are only
// read once both are known to exist.
bool same(const std::optional<ContractPeriod>& a, const std::optional<ContractPeriod>& b) {
  if (!a || !b) return !a && !b;
  return a->first == b->first && a->last == b->last;
}

}  // namespace

TEST(ContractPeriod, ReadsTheUsualSpellingsOfADateRange) {
  // Era years count from 1, with 元 standing for 1: 令和6 is 2018 + 6 = 2024, H31 is 1988 + 31 =
  // 2019, S64 is 1925 + 64 = 1989 and T15 is 1911 + 15 = 1926. In "2024-4-1-2025-3-31" the same
  // hyphen separates the parts of a date and joins the two dates, so the third hyphen must be
  // taken as the joiner.
  const PeriodCase cases[] = {
      {"2024年4月1日～2025年3月31日", period(2024, 4, 1, 2025, 3, 31)},
      {"2024/04/01 〜 2025/03/31", period(2024, 4, 1, 2025, 3, 31)},
      {"2024-4-1-2025-3-31", period(2024, 4, 1, 2025, 3, 31)},
      {"2024.4.1~2025.3.31", period(2024, 4, 1, 2025, 3, 31)},
      {"2024/4/1－2024/12/25", period(2024, 4, 1, 2024, 12, 25)},
      {"令和6年4月1日から令和7年3月31日まで", period(2024, 4, 1, 2025, 3, 31)},
      {"令和元年5月1日～令和2年3月31日", period(2019, 5, 1, 2020, 3, 31)},
      {"平成31年4月1日～令和元年9月30日", period(2019, 4, 1, 2019, 9, 30)},
      {"２０２４年４月１日　～　２０２５年３月３１日", period(2024, 4, 1, 2025, 3, 31)},
      {" 2024 / 4 / 1 ～ 2024 / 4 / 1 ", period(2024, 4, 1, 2024, 4, 1)},
      {"令和6/4/1～令和6/9/30", period(2024, 4, 1, 2024, 9, 30)},
      {"2024年2月29日～2024年3月1日", period(2024, 2, 29, 2024, 3, 1)},
      // Era initials, as registers abbreviate them.
      {"R6.4.1～R7.3.31", period(2024, 4, 1, 2025, 3, 31)},
      {"R06.04.01-R07.03.31", period(2024, 4, 1, 2025, 3, 31)},
      {"H31/4/1~R1/9/30", period(2019, 4, 1, 2019, 9, 30)},
      {"R元.5.1から R2.3.31まで", period(2019, 5, 1, 2020, 3, 31)},
      {"S64.1.1～H1.12.31", period(1989, 1, 1, 1989, 12, 31)},
      {"T15.1.1〜S2.1.1", period(1926, 1, 1, 1927, 1, 1)},
      {"Ｒ６．４．１～Ｒ７．３．３１", period(2024, 4, 1, 2025, 3, 31)},
      {"r6/4/1 - r6/9/30", period(2024, 4, 1, 2024, 9, 30)},
  };
  for (const PeriodCase& c : cases) EXPECT_TRUE(same(parse_contract_period(c.text), c.expected)) << c.text;
}

TEST(ContractPeriod, AnythingElseDoesNotRead) {
  // A failed reading gives an empty optional, not a partial period. 昭和 in kanji is refused
  // although the initial S is read in the table above.
  const char* texts[] = {
      "",
      "2024年4月1日",                    // one date
      "2024年4月1日～",                  // no second date
      "2023年2月29日～2024年3月1日",     // no such day
      "2024年13月1日～2025年3月31日",    // no such month
      "24/4/1～25/3/31",                 // two-digit years
      "2024/4-1～2025/3/31",             // mixed separators in one date
      "2024年4月1日～2025年3月31日頃",   // trailing text
      "2025年4月1日～2024年3月31日",     // ends before it starts
      "昭和60年4月1日～昭和61年3月31日", // an era not read
      "令和0年4月1日～令和1年3月31日",   // no year 0
      "2024年4月1日と2025年3月31日",     // no joiner
  };
  for (const char* text : texts) EXPECT_FALSE(parse_contract_period(text).has_value()) << text;
}

TEST(ContractPeriod, BothEndsBelongToThePeriod) {
  // Dereferencing needs a text that parses; the dates are chosen so that the days just outside
  // fall in the neighbouring months.
  const ContractPeriod p = *parse_contract_period("2024/4/1～2024/4/30");
  EXPECT_FALSE(p.contains({2024, 3, 31}));
  EXPECT_TRUE(p.contains({2024, 4, 1}));
  EXPECT_TRUE(p.contains({2024, 4, 30}));
  EXPECT_FALSE(p.contains({2024, 5, 1}));
}
