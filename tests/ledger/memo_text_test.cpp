// The memo box's text with a photo's own words after its own entries.
#include "ledger/memo_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ledger/line_break.h"

namespace {

// Today's memo box: 20 lines of 40 byte widths.
const MemoBox& memo_box() { return default_ledger_layout().album_page.page_slots.front().memo; }

std::string lines_of(int n, const char* word) {
  std::string text;
  for (int i = 0; i < n; ++i) text += std::string(i == 0 ? "" : ",") + word;
  return text;
}

}  // namespace

TEST(MemoText, ThePhotosOwnWordsFollowTheMemosEntriesWhileTheyFit) {
  const LabelSet labels;
  const std::string own = "[工事名称];市道1号線,[工　　種];舗装工,[施工内容];表層";
  struct Case {
    PhotoWords words;
    std::string sekounaiyou;
    std::string expected;
  };
  const std::string long_content = lines_of(15, "行");  // 1 caption + 15 value lines = 16 lines
  for (const Case& c : std::vector<Case>{
           {{}, "表層", own},
           {{"No.12+5.0", "", "", ""}, "表層", own + ",[撮影箇所];No.12+5.0"},
           {{"", "締固め度 設計値96.0% 実測値98.2%", "", ""}, "表層", own + ",[施工管理値];締固め度 設計値96.0% 実測値98.2%"},
           {{"", "", "二層目の転圧", ""}, "表層", own + ",[説明];二層目の転圧"},
           {{"No.1", "厚さ 50mm", "説明文", ""}, "表層", own + ",[撮影箇所];No.1,[施工管理値];厚さ 50mm,[説明];説明文"},
           {{"", "", "", "北側から撮影"}, "表層", own + ",[記事];北側から撮影"},
           {{"No.1", "", "説明文", "是正後"}, "表層", own + ",[撮影箇所];No.1,[説明];説明文,[記事];是正後"},
           // 18 lines with 施工内容's 14: the two of 台帳記事 just fit; with 15 they do not.
           {{"", "", "", "是正後"}, lines_of(13, "行"),
            "[工事名称];市道1号線,[工　　種];舗装工,[施工内容];" + lines_of(13, "行") + ",[記事];是正後"},
           {{"", "", "", "是正後"}, lines_of(14, "行"),
            "[工事名称];市道1号線,[工　　種];舗装工,[施工内容];" + lines_of(14, "行")},
           // 4 lines of 工事名称 and 工種 + 16 of 施工内容 = 20: no room for any word.
           {{"No.1", "厚さ", "説明", ""}, long_content,
            "[工事名称];市道1号線,[工　　種];舗装工,[施工内容];" + long_content},
       }) {
    EXPECT_EQ(memo_text(labels, "市道1号線", "舗装工", c.sekounaiyou, c.words, memo_box()), c.expected) << c.expected;
  }

  // Room for one two-line entry only: the first that fits goes in, the rest stop there.
  const std::string content_14 = lines_of(13, "行");  // 14 lines, 18 with the others
  const std::string memo = memo_text(labels, "市道1号線", "舗装工", content_14, {"No.1", "厚さ 50mm", "説明文", ""}, memo_box());
  EXPECT_EQ(memo, "[工事名称];市道1号線,[工　　種];舗装工,[施工内容];" + content_14 + ",[撮影箇所];No.1");
  EXPECT_FALSE(format_text_by_width(memo, memo_box().columns, memo_box().rows, true).empty());
}

TEST(MemoText, ALedgerNoteIsRefusedOnlyForWhatTheMemoBoxCannotDraw) {
  const struct {
    std::string note;
    std::optional<std::string> refusal;
  } cases[] = {
      {"北側から撮影", std::nullopt},
      {"是正後;①No.3,仮設", std::nullopt},  // breaks and characters the delivery refuses are drawn
      {"北側\t撮影", "台帳に印刷できない文字U+0009があります。"},
      {"一行目\n二行目", "台帳に印刷できない文字U+000Aがあります。"},
      {"\xC2\x85", "台帳に印刷できない文字U+0085があります。"},
  };
  for (const auto& c : cases) EXPECT_EQ(ledger_note_refusal(c.note), c.refusal) << c.note;
}
