// A title page: a frame of equal rows, the ledger's title in the first, a caption and a value
// in each of the others.
#include <string_view>
#include <utility>

#include "ledger/line_break.h"
#include "ledger/page_contents.h"

namespace {

std::string with_plain_breaks(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == ';') c = ',';
  return out;
}

// Title-page values never carry indented lines: ";" is already a plain break here.
std::string title_value(const TitlePageGeometry& title, std::string_view field) {
  return format_text_by_width(with_plain_breaks(field), title.value_columns, title.value_rows, false);
}

// The construction name, then an empty line and the work type when there is one, all broken
// together.
std::string title_name_row(const TitlePageGeometry& title, const std::string& kouji_mei,
                           const std::string& display_kousyu) {
  std::string value = with_plain_breaks(kouji_mei);
  if (!display_kousyu.empty()) value += ",," + with_plain_breaks(display_kousyu);
  return format_text_by_width(value, title.value_columns, title.value_rows, false);
}

TextPlace at_row(TextPlace place, double text_y) {
  place.y = text_y;
  return place;
}

}  // namespace

TitlePageContents title_page_contents(const LedgerLayout& layout, const LabelSet& labels,
                                      const EntrySnapshot& entries, const PlannedTitlePage& page) {
  const TitlePageGeometry& title = layout.title_page;
  const Box& f = title.frame;
  TitlePageContents contents;
  contents.margin_x = title.margin_x;
  contents.margin_y = title.margin_y;

  contents.lines = {{f.left, f.top, f.left, f.bottom},
                    {f.right, f.top, f.right, f.bottom},
                    {f.left, f.top, f.right, f.top},
                    {f.left, f.bottom, f.right, f.bottom}};
  const double row_height = (f.bottom - f.top) / title.rows;
  for (int row = 1; row < title.rows; ++row)
    contents.lines.push_back({f.left, f.top + row_height * row, f.right, f.top + row_height * row});

  contents.texts.push_back({labels.title_name, title.title});
  const std::pair<const std::string&, std::string> rows[] = {
      {labels.title_kouji_number, title_value(title, entries.kouji_number)},
      {labels.title_kouji_mei, title_name_row(title, entries.kouji_mei, page.display_kousyu)},
      {labels.title_kouji_kasyo, title_value(title, entries.kouji_kasyo)},
      {labels.title_kouki, title_value(title, entries.kouki)},
      {labels.title_sekousya, title_value(title, entries.sekousya)},
  };
  int row = 1;
  for (const auto& [caption, value] : rows) {
    const double text_y = f.top + row_height * row + row_height / 2 + title.row_text_below_middle;
    contents.texts.push_back({caption, at_row(title.caption, text_y)});
    contents.texts.push_back({value, at_row(title.value, text_y)});
    ++row;
  }
  return contents;
}
