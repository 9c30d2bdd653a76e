/*
 * Drives the reading and writing of the project file against real files in a temporary folder. The
 * tests pin the exact bytes written, the defaults and refusals of a read, and what a rewrite keeps
 * of members added by hand. Later tests turn to what surrounds a write: no temporary or lock file
 * left behind, two threads writing at once, and a writer waiting for a lock that is held. Most
 * expectations are whole Japanese messages, so a changed wording fails here too.
 */
#include "project/project_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_lock.h"
#include "support/fifo_fixtures.h"
#include "support/file_lines.h"
#include "support/japanese_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// The failure text of a read, or "" when it succeeded.
std::string read_failure(const fs::path& path) {
  // Only std::runtime_error is turned into text. An exception of the JSON library is not derived
  // from it, so one that the reader let through unwrapped would leave this helper and fail the
  // test.
  try {
    read_project_file(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// The values are picked to strain the writer: quotes and a backslash in kouji_kasyo, a line break
// in kouki, a one-character ㈱ in sekousya. kouji_mei and kousyu_mei are filled so that the tests
// can see that neither reaches the file.
EntrySnapshot sample_entries() {
  EntrySnapshot entries;
  entries.kouji_number = "R6-第12号";
  entries.kouji_mei = "県道改良工事";
  entries.kousyu_mei = "躯体";
  entries.kouji_kasyo = "本町\"1丁目\"\\2番";
  entries.kouki = "令和6年4月1日～\n令和7年3月31日";
  entries.sekousya = "山田建設㈱";
  return entries;
}

}  // namespace

TEST(ProjectFile, ExactBytesWithJapaneseAndEscapes) {
  TempDir dir;
  LabelSet labels;
  labels.title_koujibasyo = "場所";
  const fs::path path = dir.path() / u8(project_file_name);
  write_project_file(path, labels, sample_entries(), true);
  // 工事名称 is expected empty although the sample names 県道改良工事, and 躯体 appears nowhere. Quotes, the
  // backslash and the line break are escaped, while Japanese text stands as plain UTF-8. Only 工事場所
  // differs from the default labels.
  const std::string expected = file_lines({
      "{",
      "    \"タイトル名\": \"工事写真台帳\",",
      "    \"タイトル名工事番号\": \"工事番号\",",
      "    \"タイトル名工事名称\": \"工事名称\",",
      "    \"タイトル名工事箇所\": \"工事箇所\",",
      "    \"タイトル名工期\": \"工　　期\",",
      "    \"タイトル名施工者\": \"施 工 者\",",
      "    \"タイトル名工種\": \"工　　種\",",
      "    \"タイトル名施工内容\": \"施工内容\",",
      "    \"タイトル名工事場所\": \"場所\",",
      "    \"工事番号\": \"R6-第12号\",",
      "    \"工事名称\": \"\",",
      "    \"工事箇所\": \"本町\\\"1丁目\\\"\\\\2番\",",
      "    \"工期\": \"令和6年4月1日～\\n令和7年3月31日\",",
      "    \"施工者\": \"山田建設㈱\",",
      "    \"撮影日時\": true",
      "}",
  });
  EXPECT_EQ(read_file(path), expected);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{project_file_name});  // no temporary left
}

TEST(ProjectFile, RoundTripKeepsEverythingButTheConstructionName) {
  TempDir dir;
  LabelSet labels;
  labels.title_name = "写真帳";
  labels.title_sekounaiyou = "内容";
  const fs::path path = dir.path() / u8(project_file_name);
  // The second pass writes over the file of the first, so false must replace the true already
  // standing there.
  for (bool shoot_date : {true, false}) {
    write_project_file(path, labels, sample_entries(), shoot_date);
    const ProjectData data = read_project_file(path);
    EXPECT_EQ(data.labels.title_name, "写真帳");
    EXPECT_EQ(data.labels.title_sekounaiyou, "内容");
    EXPECT_EQ(data.labels.title_kouki, "工　　期");
    EXPECT_EQ(data.entries.kouji_number, "R6-第12号");
    // Both come back empty for different reasons: 工事名称 is in the file with an empty text, while
    // the value of kousyu_mei is not written at all.
    EXPECT_EQ(data.entries.kouji_mei, "");
    EXPECT_EQ(data.entries.kousyu_mei, "");
    EXPECT_EQ(data.entries.kouji_kasyo, "本町\"1丁目\"\\2番");
    EXPECT_EQ(data.entries.kouki, "令和6年4月1日～\n令和7年3月31日");
    EXPECT_EQ(data.entries.sekousya, "山田建設㈱");
    EXPECT_EQ(data.shoot_date, shoot_date);
  }
}

TEST(ProjectFile, KeysAddedByHandFollowTheFifteenInTheirOrder) {
  TempDir dir;
  // 工期 and 撮影日時 stand among the hand-made keys here. They belong to the fifteen, so the rewrite
  // takes them out of this order and gives them new values, and only 写真区分, メモ and 順 follow as
  // extras.
  const fs::path path = dir.write(project_file_name, R"({"写真区分": "品質管理", "工期": "古い",
    "メモ": [1, {"a": null}], "撮影日時": false, "順": 2})");
  write_project_file(path, {}, sample_entries(), true);
  const std::string text = read_file(path);
  const std::string tail = file_lines({
      "    \"撮影日時\": true,",
      "    \"写真区分\": \"品質管理\",",
      "    \"メモ\": [",
      "        1,",
      "        {",
      "            \"a\": null",
      "        }",
      "    ],",
      "    \"順\": 2",
      "}",
  });
  // Needed before the subtraction below: with a shorter text the unsigned difference would wrap
  // round and substr would throw instead of the test failing plainly.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(read_project_file(path).entries.kouki, "令和6年4月1日～\n令和7年3月31日");  // ours win
  // A second job keeps them again.
  write_project_file(path, {}, sample_entries(), true);
  // The rewrite is stable: with the same input, a second one gives the same bytes, so the extras
  // neither move nor double.
  EXPECT_EQ(read_file(path), text);
}

// A job names its layout after the fifteen; a writer that names none keeps the file's.
TEST(ProjectFile, TheLayoutFollowsTheFifteenAndStaysWhenAWriterNamesNone) {
  TempDir dir;
  const fs::path path = dir.write(project_file_name, R"({"写真区分": "品質管理", "台帳の体裁": "A4縦 2枚"})");
  EXPECT_EQ(read_project_file(path).layout_name, "A4縦 2枚");
  // No layout is passed here, which means "leave it", not "clear it".
  write_project_file(path, {}, sample_entries(), true);
  EXPECT_EQ(read_project_file(path).layout_name, "A4縦 2枚");
  write_project_file(path, {}, sample_entries(), true, "A4横 2枚");
  const std::string text = read_file(path);
  // The layout stood after 写真区分 in the file made by hand. Once a job names one, it moves up to
  // directly after 撮影日時, ahead of the other extras.
  EXPECT_NE(text.find(file_lines({"    \"撮影日時\": true,", "    \"台帳の体裁\": \"A4横 2枚\",",
                                  "    \"写真区分\": \"品質管理\""})),
            std::string::npos)
      << text;
  // A file without the member gives no value at all, so a caller can tell that from a layout that
  // was named.
  EXPECT_EQ(read_project_file(dir.write("none.txt", "{}")).layout_name, std::nullopt);
}

TEST(ProjectFile, MissingKeysTakeDefaultsAndNullReadsAsEmptyText) {
  TempDir dir;
  // Three cases differ here: an absent label takes its default text, a label set to null becomes
  // empty, and an absent entry such as 施工者 is empty because entries have no default text. 余分 is an
  // extra that must not disturb the read.
  const fs::path path = dir.write("p.txt", R"({"タイトル名工期": "期間", "工事名称": "旧名", "工事番号": 12,
    "タイトル名": null, "余分": [1], "工期": "R6"})");
  const ProjectData data = read_project_file(path);
  const LabelSet defaults;
  EXPECT_EQ(data.labels.title_kouki, "期間");
  EXPECT_EQ(data.labels.title_name, "");
  EXPECT_EQ(data.labels.title_kouji_number, defaults.title_kouji_number);
  EXPECT_EQ(data.labels.title_sekousya, defaults.title_sekousya);
  EXPECT_EQ(data.labels.title_koujibasyo, defaults.title_koujibasyo);
  // The reader does take a construction name that is in the file; it is the writer that empties
  // it.
  EXPECT_EQ(data.entries.kouji_mei, "旧名");
  EXPECT_EQ(data.entries.kouji_number, "12");
  EXPECT_EQ(data.entries.kouki, "R6");
  EXPECT_EQ(data.entries.sekousya, "");
  EXPECT_FALSE(data.shoot_date);
}

// Numbers typed into the file by hand must survive the rewrite that every job makes.
TEST(ProjectFile, NumbersAndBooleansInTextFieldsReadAsTheirJsonTextAndAreWrittenBackAsText) {
  TempDir dir;
  // The text comes from the parsed value, not from the spelling in the file: -0.25e2 is read as a
  // floating-point number and so becomes "-25.0".
  const fs::path path = dir.write("p.txt", R"({"タイトル名":123,"工事番号":4567,"工期":3.5,"施工者":false,
    "工事箇所":-0.25e2,"撮影日時":true})");
  const ProjectData data = read_project_file(path);
  EXPECT_EQ(data.labels.title_name, "123");
  EXPECT_EQ(data.entries.kouji_number, "4567");
  EXPECT_EQ(data.entries.kouki, "3.5");
  EXPECT_EQ(data.entries.sekousya, "false");
  EXPECT_EQ(data.entries.kouji_kasyo, "-25.0");
  EXPECT_TRUE(data.shoot_date);

  // What was read goes straight back in, so the numbers are now JSON strings. 撮影日時 is the one
  // value here that stays a boolean.
  write_project_file(path, data.labels, data.entries, data.shoot_date);
  const ordered_json written = ordered_json::parse(read_file(path));
  EXPECT_EQ(written["タイトル名"], "123");
  EXPECT_EQ(written["工事番号"], "4567");
  EXPECT_EQ(written["工期"], "3.5");
  EXPECT_EQ(written["施工者"], "false");
  EXPECT_EQ(written["撮影日時"], true);
}

TEST(ProjectFile, UnusableFilesFailWithTheirReason) {
  TempDir dir;
  // Positions count characters from 1, not bytes. In {"工事番号": "1",} the four kanji are characters
  // 3 to 6 and the brace after the stray comma is the 14th; counted in bytes it would be the 22nd.
  struct Case {
    const char* content;
    const char* reason;
  } cases[] = {
      {"\xEF\xBB\xBF{}", "ファイルの先頭にBOM（バイトオーダーマーク）があります"},
      {"[]", "ファイルの最上位がJSONのオブジェクトではありません"},
      {"\"text\"", "ファイルの最上位がJSONのオブジェクトではありません"},
      {"{\"工事番号\": \"1\",}", "ファイルがJSONとして読めません（1行目 14文字目）"},
      {"", "ファイルがJSONとして読めません（1行目 1文字目）"},
      {"{\n  \"工事番号\": \"1\",\n  \"工期\": x\n}", "ファイルがJSONとして読めません（3行目 9文字目）"},
      {"{\"撮影日時\": \"\"}", "\"撮影日時\" の値が true でも false でもありません"},
      {"{\"撮影日時\": 1}", "撮影日時"},
      {"{\"撮影日時\": null}", "撮影日時"},
      {"{\"撮影日時\": \"true\"}", "撮影日時"},
      // an object or an array cannot pass for a text
      {"{\"工期\": [\"R6\", \"R7\"]}", "\"工期\" の値がテキストではありません: array"},
      {"{\"タイトル名工種\": {\"a\": 1}}", "\"タイトル名工種\" の値がテキストではありません: object"},
  };
  for (const auto& c : cases) {
    const fs::path path = dir.write("p.txt", c.content);
    const std::string failure = read_failure(path);
    // The reason is searched for within the message, so the rows that give just 撮影日時 check only
    // that the message names the key.
    EXPECT_NE(failure.find(c.reason), std::string::npos) << c.content << " gave: " << failure;
  }
  EXPECT_NE(read_failure(dir.path() / "missing.txt"), "");
}

// What the reader takes whole and what it refuses, at and past each limit.
TEST(ProjectFile, FilesPastTheReadersLimitsAreRefusedWithTheirReason) {
  TempDir dir;
  // The object counts as one level, so nested(64) has 63 arrays inside it and is the deepest file
  // taken. The 100000 levels check that the depth is refused before it can exhaust the stack.
  const auto nested = [](int levels) {  // the top-level object is the first level
    return "{\"a\": " + std::string(static_cast<std::size_t>(levels - 1), '[') +
           std::string(static_cast<std::size_t>(levels - 1), ']') + "}";
  };
  // The frame around the x's takes 9 bytes, 7 before them and 2 after, so sized(16u << 20) is
  // exactly 16777216 bytes.
  const auto sized = [](std::uint64_t bytes) {  // a valid file of exactly that many bytes
    return "{\"a\": \"" + std::string(static_cast<std::size_t>(bytes - 9), 'x') + "\"}";
  };
  // Whole numbers are taken from -9223372036854775808 to 18446744073709551615, the ranges of
  // 64-bit integers, and one step past either end is refused. For the others the value decides,
  // not the exponent: -0.00001e314 is -1e309, beyond a double, while 0.0e999 is zero and 1e-400
  // merely shrinks to zero. Digits inside a text are not looked at.
  const struct {
    std::string content;
    const char* reason;  // "" when the file is taken
  } cases[] = {
      {"{\n    \"工事番号\": \"1\",\n    \"施工者\": \"山田\xE5\xBB\",\n}", "UTF-8 ではない文字があります（3行目）"},
      {"{\"a\": \"\xC0\xAF\"}", "UTF-8 ではない文字があります（1行目）"},  // an overlong "/"
      {"{\"a\": \"\xED\xA0\x80\"}", "UTF-8 ではない文字があります（1行目）"},  // a surrogate
      {nested(64), ""},
      {nested(65), "入れ子が深すぎます（64段まで）"},
      {nested(100000), "入れ子が深すぎます（64段まで）"},
      {sized(16u << 20), ""},
      {sized((16u << 20) + 1), "ファイルが大きすぎます（16 MiB まで）"},
      {sized(17u << 20), "ファイルが大きすぎます（16 MiB まで）"},
      {"{\n    \"工事番号\": \"1\",\n    \"施工者\": 202404011234567890123\n}", "数値が大きすぎます（3行目 12文字目）"},
      {"{\"a\": [1, 123456789012345678901234567890]}", "数値が大きすぎます（1行目 11文字目）"},
      {"{\"a\": 18446744073709551615, \"b\": -9223372036854775808}", ""},
      {"{\"a\": 18446744073709551616}", "数値が大きすぎます（1行目 7文字目）"},
      {"{\"a\": -9223372036854775809}", "数値が大きすぎます（1行目 7文字目）"},
      {"{\"工事番号\": 1E400}", "数値が大きすぎます（1行目 10文字目）"},
      {"{\"a\": -0.00001e314}", "数値が大きすぎます（1行目 7文字目）"},
      {"{\"a\": 1.7976931348623157e308, \"b\": 1e-400, \"c\": 0.0e999}", ""},
      {"{\"a\": \"202404011234567890123 in a text\"}", ""},
  };
  for (const auto& c : cases) {
    const fs::path path = dir.write("p.txt", c.content);
    // Compared whole, so a file at the limit must give no message at all. Only the first 80 bytes
    // are shown on failure, as some contents run to 17 MiB.
    EXPECT_EQ(read_failure(path), c.reason) << c.content.substr(0, 80);
  }
}

// Numbers that fit come back as values, in their shortest form.
TEST(ProjectFile, NumbersThatFitAreWrittenBackAsNumbers) {
  TempDir dir;
  const fs::path path =
      dir.write(project_file_name, R"({"利用者のメモ": [1.10, 18446744073709551615, -5, 1e-400, 2.5E3]})");
  // The callback changes nothing but returns true, and the file is still written anew from the
  // parsed values: 1.10 becomes 1.1, 2.5E3 becomes 2500.0 and 1e-400 becomes 0.0.
  update_project_file(path, [](ordered_json&) { return true; });
  EXPECT_EQ(read_file(path), file_lines({"{", "    \"利用者のメモ\": [", "        1.1,", "        18446744073709551615,",
                                         "        -5,", "        0.0,", "        2500.0", "    ]", "}"}));
}

TEST(ProjectFile, BrokenJsonIsToldByLineAndCharacterInJapanese) {
  TempDir dir;
  const fs::path path = dir.write("p.txt", "{\n    \"工事番号\": \"1\",\n    \"工事箇所\": \"本町\",\n    \"工期\":  x\n}");
  const std::string failure = read_failure(path);
  EXPECT_EQ(failure, "ファイルがJSONとして読めません（4行目 12文字目）");
  EXPECT_EQ(english_outside_parentheses(failure), "") << failure;
  // The system's reason when the file cannot be read at all.
  const std::string missing = read_failure(dir.path() / "missing.txt");
  // The system's own English reason is kept, but only inside the parentheses after the Japanese
  // one.
  EXPECT_EQ(missing, "ファイルを読み込めません: 見つかりません（No such file or directory）");
}

TEST(ProjectFile, PhotoClassIsTheTextWrittenThereOrTheDefault) {
  TempDir dir;
  // Unlike 工期, where an array makes the whole read fail, a 写真区分 that is not a text quietly gives
  // the default.
  const struct {
    const char* content;
    const char* photo_class;
  } cases[] = {
      {R"({"写真区分": "安全管理"})", "安全管理"},
      {R"({"写真区分": "なにか"})", "なにか"},  // checked by the delivery, not here
      {R"({})", "施工状況写真"},
      {R"({"写真区分": 5})", "施工状況写真"},
      {R"({"写真区分": ["安全管理"]})", "施工状況写真"},
  };
  for (const auto& c : cases) {
    const fs::path path = dir.write(project_file_name, c.content);
    EXPECT_EQ(read_project_file(path).photo_class, c.photo_class) << c.content;
    // project_data_of is given the folder, not the file, and must come to the same class.
    EXPECT_EQ(project_data_of(dir.path()).photo_class, c.photo_class) << c.content;
  }
}

TEST(ProjectFile, FifoInPlaceOfTheFileIsRefusedWithoutBlocking) {
  TempDir dir;
  const fs::path fifo = dir.path() / "工事写真台帳情報.txt";
  if (!make_fifo(fifo)) GTEST_SKIP() << "no FIFOs here";
  // Before, reading it waited for a writer forever.
  EXPECT_EQ(read_failure(fifo), "ファイルを読み込めません: 通常のファイルではありません (FIFO)");
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary) {
  TempDir dir;
  // The old content is longer than the new, so writing over it in place without cutting it off
  // would leave a tail that the comparison shows.
  const fs::path path = dir.write("工事写真台帳設定.txt", "old content that is longer than the new one");
  write_json_file(path, ordered_json{{"a", "b"}});
  EXPECT_EQ(read_file(path), file_lines({"{", "    \"a\": \"b\"", "}"}));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"工事写真台帳設定.txt"});
}

TEST(AtomicWrite, FailureThrowsAndLeavesNoTemporary) {
  TempDir dir;
  // Tests run as root, where permissions do not stop a write: a parent that is a regular file does.
  const fs::path blocker = dir.write("not_a_folder", "x");
  EXPECT_THROW(write_json_file(blocker / "f.txt", ordered_json::object()), std::runtime_error);
  EXPECT_THROW(write_project_file(blocker / u8(project_file_name), {}, {}, false), std::runtime_error);

  // The rename fails when the target is a folder; the temporary must not stay behind.
  const fs::path folder = dir.mkdir("target");
  // The file inside shows afterwards that the folder was not removed or emptied to make room for
  // the new file.
  dir.write("target/inside.txt", "keep");
  EXPECT_THROW(write_json_file(folder, ordered_json::object()), std::runtime_error);
  EXPECT_EQ(read_file(folder / "inside.txt"), "keep");
  std::vector<std::string> names = names_in(dir.path());
  // Sorted so that the comparison does not depend on the order in which names_in gives the names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"not_a_folder", "target"}));
}

// Each write reads the file, changes its own part and writes the whole back. If the two threads
// could overlap between reading and writing, one would put back an old copy and lose what the
// other had just added.
TEST(ProjectFile, TwoWritersAtOnceBothLandAndNoLockFileStays) {
  TempDir dir;
  const fs::path path = dir.path() / u8(project_file_name);
  constexpr int rounds = 200;
  std::thread ledger_job([&] {
    for (int i = 0; i < rounds; ++i) {
      EntrySnapshot entries = sample_entries();
      // The text differs in each round, so 箇所199 at the end proves that the last ledger write was
      // not undone by an older copy.
      entries.kouji_kasyo = "箇所" + std::to_string(i);
      write_project_file(path, LabelSet(), entries, true);
    }
  });
  std::thread entry_edits([&] {
    for (int i = 0; i < rounds; ++i)
      update_project_file(path, [i](nlohmann::ordered_json& object) {
        // Each round adds a key of its own, p0.jpg to p199.jpg, so a single lost update leaves
        // fewer than 200 entries.
        object["写真情報"]["p" + std::to_string(i) + ".jpg"] = {{"代表写真", true}};
        return true;
      });
  });
  ledger_job.join();
  entry_edits.join();
  const nlohmann::ordered_json object = read_json_object(path);
  EXPECT_EQ(object["工事箇所"], "箇所" + std::to_string(rounds - 1));
  EXPECT_EQ(object["写真情報"].size(), static_cast<std::size_t>(rounds));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{project_file_name});
}

// A writer waits its turn on the lock: told once after `tell_after`, then it goes on when the
// holder lets go, or ends at its stop or at its limit with the file as it was.
TEST(ProjectFile, AWaitForTheLockIsToldOnceAndEndsAtTheTurnAStopOrTheLimit) {
  enum class Ending { holder_lets_go, stop, limit };
  for (const Ending ending : {Ending::holder_lets_go, Ending::stop, Ending::limit}) {
    TempDir dir;
    const std::string content = "{\"工事番号\": \"R6-1\"}";
    const fs::path path = dir.write(project_file_name, content);
    // The test itself holds the lock that the writer needs. Being declared after dir, it is let go
    // before the folder is removed at the end of each pass.
    std::optional<FileLock> held = FileLock::try_lock(project_file_lock(path));
    ASSERT_TRUE(held);
    std::vector<std::string> told;
    ProjectFileWait wait;
    // The notice is due at 100 ms and the limit at 400 ms, so the notice comes first even when the
    // wait runs to its limit.
    wait.tell_after = std::chrono::milliseconds(100);
    wait.give_up_after = std::chrono::milliseconds(400);
    // Letting go inside the callback ties the release to the notice, so no second thread or sleep
    // is needed. For the other two endings the lock stays held.
    wait.waiting = [&](const std::string& text) {
      told.push_back(text);
      if (ending == Ending::holder_lets_go) held.reset();
    };
    // Asks for the stop only once the notice has come, so that the single expected notice holds
    // for all three endings.
    wait.stop = [&] { return ending == Ending::stop && !told.empty(); };
    std::string failure;
    try {
      update_project_file(path, [](ordered_json& object) {
        // R6-2 must reach the file only when the lock was obtained; the other endings compare the
        // file with its first bytes.
        object["工事番号"] = "R6-2";
        return true;
      }, wait);
    } catch (const ProjectFileWaitStopped&) {
      failure = "stopped";
    } catch (const ProjectFileRefused& e) {
      failure = e.what();
    }
    EXPECT_EQ(told, std::vector<std::string>{"工事写真台帳情報.txt を他の処理が使用中です。待っています…"});
    switch (ending) {
      case Ending::holder_lets_go:
        EXPECT_EQ(failure, "");
        EXPECT_EQ(read_json_object(path)["工事番号"], "R6-2");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{project_file_name});
        break;
      case Ending::stop:
        EXPECT_EQ(failure, "stopped");
        EXPECT_EQ(read_file(path), content);
        break;
      case Ending::limit:
        EXPECT_EQ(failure, "工事写真台帳情報.txt を60秒待っても使えませんでした。");
        EXPECT_EQ(read_file(path), content);
        break;
    }
  }
}
