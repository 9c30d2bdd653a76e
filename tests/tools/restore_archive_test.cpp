// Restoring archives: progress and result texts, hostile archives that try to write outside
// the extraction folder, and a backup that comes back byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>

#include "platform/free_space.h"
#include "platform/path_text.h"
#include "support/fifo_fixtures.h"
#include "support/temp_dir.h"
#include "tool_test_support.h"
#include "tools/backup_archive.h"
#include "tools/restore_archive.h"
#include "tools/zip_layout.h"

namespace fs = std::filesystem;

namespace {

// The tests fill this by position, as in {name, data, symlink, password, stored}, so a new field
// belongs at the end.
struct Member {
  std::string name;  // bytes as stored
  std::string data;
  bool symlink = false;
  const char* password = nullptr;
  bool stored = false;  // no compression, so a flipped byte is easy to place
};

// Builds an archive with libzip, member names as raw bytes: bit 11 is set only when libzip
// takes the name for UTF-8.
fs::path build_zip(const fs::path& path, const std::vector<Member>& members) {
  int code = 0;
  zip_t* za = zip_open(utf8_of(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  EXPECT_NE(za, nullptr);
  for (const Member& m : members) {
    // The final 0 leaves the buffer with the caller and libzip reads it only in zip_close, so the
    // members must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(za, m.data.data(), m.data.size(), 0);
    zip_int64_t i = m.name.ends_with("/") ? zip_dir_add(za, m.name.c_str(), ZIP_FL_ENC_GUESS)
                                          : zip_file_add(za, m.name.c_str(), src, ZIP_FL_ENC_GUESS);
    // A successful zip_file_add takes over the source, but zip_dir_add never uses it, so for a
    // folder it must be freed here.
    if (m.name.ends_with("/")) zip_source_free(src);
    EXPECT_GE(i, 0) << m.name << ": " << zip_strerror(za);
    auto index = static_cast<zip_uint64_t>(i);
    // The upper 16 bits of the external attributes hold the Unix mode: 0120000 marks a symbolic
    // link and 0777 is its permissions. The member's data is then the link's target.
    if (m.symlink) zip_file_set_external_attributes(za, index, 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    if (m.password) {
      EXPECT_EQ(zip_file_set_encryption(za, index, ZIP_EM_TRAD_PKWARE, m.password), 0);
    }
    if (m.stored) zip_set_file_compression(za, index, ZIP_CM_STORE, 0);
  }
  // The file is written only here, so this is where errors in the data or the path show up.
  EXPECT_EQ(zip_close(za), 0);
  return path;
}

// Clears the language-encoding flag (bit 11) of every header, as an old tool that knew only
// code pages would have written it.
void strip_utf8_flags(const fs::path& archive) {
  std::string bytes = read_file(archive);
  // The flags are a little-endian 16-bit field at offset 6 of a local header and 8 of a central
  // one. Bit 11 is 0x0800, which is bit 3 (0x08) of the second byte, hence the + 1 and the mask.
  // The search takes any matching bytes for a header, so member data must not contain these
  // signatures.
  for (auto [signature, flag_offset] : {std::pair{std::string("PK\x03\x04"), 6},
                                        std::pair{std::string("PK\x01\x02"), 8}}) {
    for (std::size_t at = bytes.find(signature); at != std::string::npos;
         at = bytes.find(signature, at + 1))
      bytes[at + flag_offset + 1] = static_cast<char>(bytes[at + flag_offset + 1] & ~0x08);
  }
  std::ofstream(archive, std::ios::binary) << bytes;
}

// The extraction folder "dest" inside a sandbox, with a neighbour "outside" that nothing may
// ever reach.
struct Sandbox {
  // Must stay the first member: the initialisers of the two folders below use it, and members are
  // initialised in the order of their declaration.
  TempDir dir;
  fs::path dest = dir.mkdir("dest");
  fs::path outside = dir.mkdir("outside");

  // Writes a.zip anew on each call but leaves what earlier calls extracted, so one box can serve
  // several restores. The archive lies in dest because members are extracted into the folder of
  // their archive.
  RestoreReport restore(const std::vector<Member>& members, RecordingToolHost& host) {
    host.chosen = build_zip(dest / "a.zip", members);
    return host.restore();
  }
  // Everything below dest but the archive itself.
  std::vector<std::pair<std::string, std::string>> extracted() const {
    auto files = tree_contents(dest);
    std::erase_if(files, [](const auto& f) { return f.first == "a.zip"; });
    return files;
  }
  bool outside_untouched() const {
    // Counts the files of the whole temporary folder: the extracted ones plus a.zip must be all
    // there is. A file that landed beside dest would raise the first count but not the second,
    // even if it missed "outside".
    return fs::is_empty(outside) && tree_contents(dir.path()).size() == extracted().size() + 1;
  }
};

using Files = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST(Restore, ChooserOffersZipFilesThenAllFilesAndCancelEndsIt) {
  RecordingToolHost host;
  // No archive was chosen for this host, which stands for closing the chooser.
  host.restore();
  EXPECT_TRUE(host.declined);
  EXPECT_EQ(host.chooser_title, "解凍するZIPファイルを選択してください");
  ASSERT_EQ(host.chooser_filters.size(), 2u);
  EXPECT_EQ(host.chooser_filters[0].name, "ZIP files");
  EXPECT_EQ(host.chooser_filters[0].pattern, "*.zip");
  EXPECT_EQ(host.chooser_filters[1].name, "All files");
  EXPECT_EQ(host.chooser_filters[1].pattern, "*.*");
  EXPECT_EQ(host.statuses, std::vector<std::string>{"キャンセルされました"});
}

TEST(Restore, MembersLandInTheArchivesFolderWithProgressAndOverwrite) {
  Sandbox box;
  fs::path old = box.dir.write("dest/P/a.txt", "old content");
  // An old time makes the later check meaningful: a file that kept its time would still say 2001.
  set_mtime(old, local_time(2001, 1, 1, 0, 0, 0));
  RecordingToolHost host;
  // Five seconds of slack allow for file times that are coarser than the system clock.
  auto before = std::chrono::system_clock::now() - std::chrono::seconds(5);
  RestoreReport report = box.restore({{"P/a.txt", "new content"},
                                      {"P/empty/", ""},
                                      {"P/写真/現場.jpg", "jpeg bytes"}},
                                     host);
  EXPECT_EQ(report.end, End::done);
  // A folder member counts as one of the three, so it gets its own step: 2 / 3 is 66.67 percent,
  // cut to 66.
  EXPECT_EQ(host.statuses, (std::vector<std::string>{"解凍中: 33% (1/3枚目)", "解凍中: 66% (2/3枚目)",
                                                     "解凍中: 100% (3/3枚目)",
                                                     "解凍が正常に完了しました！"}));
  EXPECT_EQ(box.extracted(), (Files{{"P/a.txt", "new content"}, {"P/写真/現場.jpg", "jpeg bytes"}}));
  EXPECT_EQ(host.questions, (std::vector<std::pair<std::string, std::string>>{
                                {"確認", "1 個の既存のファイルを置き換えます。よろしいですか？"}}));
  // Checked apart from the list above, which holds files only.
  EXPECT_TRUE(fs::is_directory(box.dest / u8("P/empty")));
  // Extracted files carry the time of extraction, not a stored one.
  EXPECT_GT(std::chrono::file_clock::to_sys(fs::last_write_time(old)), before);
  EXPECT_TRUE(host.infos.empty());
}

TEST(Restore, ReplacingExistingFilesIsAskedFirstAndNoWritesNothing) {
  Sandbox box;
  box.dir.write("dest/P/a.txt", "changed since the backup");
  box.dir.write("dest/P/s/b.txt", "changed too");
  box.dir.write("dest/P/kept.txt", "not in the archive");
  const Files before = box.extracted();
  RecordingToolHost host;
  host.answer = false;
  // Two of the three members already exist, so the question speaks of 2 and it is put once for the
  // whole archive, not once per file.
  box.restore({{"P/a.txt", "old a"}, {"P/s/b.txt", "old b"}, {"P/new/c.txt", "c"}}, host);
  EXPECT_TRUE(host.declined);
  EXPECT_EQ(host.questions, (std::vector<std::pair<std::string, std::string>>{
                                {"確認", "2 個の既存のファイルを置き換えます。よろしいですか？"}}));
  EXPECT_EQ(host.statuses, std::vector<std::string>{"キャンセルされました"});
  EXPECT_EQ(box.extracted(), before);
  // Answering no must come before folders are made too, not only before files are written.
  EXPECT_FALSE(fs::exists(box.dest / u8("P/new")));

  // Nothing to replace: no question.
  RecordingToolHost fresh;
  // Would refuse if asked, so reaching the done state shows that no question was put.
  fresh.answer = false;
  EXPECT_EQ(box.restore({{"Q/a.txt", "a"}}, fresh).end, End::done);
  EXPECT_TRUE(fresh.questions.empty());
  EXPECT_EQ(read_file(box.dest / u8("Q/a.txt")), "a");
}

TEST(Restore, MemberWithTheLongestNameAFolderCanHoldLands) {
  Sandbox box;
  // 255 bytes is the limit for one name. A temporary file named after the member with something
  // added would exceed it, so writing must not depend on such a name.
  const std::string name(255, 'n');
  RecordingToolHost host;
  EXPECT_EQ(box.restore({{name, "long"}}, host).end, End::done) << host.statuses.back();
  EXPECT_EQ(box.extracted(), (Files{{name, "long"}}));
}

TEST(Restore, EmptyArchiveSaysSoAndCreatesNothing) {
  Sandbox box;
  // An end-of-central-directory record alone; libzip itself never writes an empty archive.
  std::ofstream(box.dest / "a.zip", std::ios::binary) << std::string("PK\x05\x06", 4) + std::string(18, '\0');
  RecordingToolHost host;
  host.chosen = box.dest / "a.zip";
  EXPECT_EQ(host.restore().end, End::nothing_to_do);
  EXPECT_EQ(host.statuses, std::vector<std::string>{"完了（空のZIPファイル）"});
  // The one remaining file is a.zip itself.
  EXPECT_EQ(tree_contents(box.dir.path()).size(), 1u);
}

TEST(Restore, FailuresAreReportedWithTheirOwnText) {
  Sandbox box;
  RecordingToolHost not_zip;
  not_zip.chosen = box.dir.write("dest/notes.zip", "this is no archive at all");
  EXPECT_EQ(not_zip.restore().end, End::failed);
  EXPECT_EQ(not_zip.statuses, std::vector<std::string>{"エラーが発生しました: ZIPファイルではありません（Not a zip archive）"});

  RecordingToolHost missing;
  missing.chosen = box.dest / "missing.zip";
  missing.restore();
  EXPECT_TRUE(missing.statuses.back().starts_with("エラーが発生しました: ")) << missing.statuses.back();

  // A FIFO would block the reading for ever.
  RecordingToolHost fifo;
  // The skip leaves the test at this point, so the case after it does not run on such systems.
  if (!make_fifo(box.dest / "pipe.zip")) GTEST_SKIP() << "no FIFOs on this system";
  fifo.chosen = box.dest / "pipe.zip";
  EXPECT_EQ(fifo.restore().end, End::failed);
  EXPECT_TRUE(fifo.statuses.back().starts_with("エラーが発生しました: ZIPファイルを開けません: 通常のファイルではありません"))
      << fifo.statuses.back();
  fs::remove(box.dest / "pipe.zip");

  // A file in the way of a folder.
  RecordingToolHost blocked;
  // P is a regular file, so the folder P that the member needs cannot be created. The failure
  // names the member as well.
  box.dir.write("dest/P", "a file named like the folder");
  box.restore({{"P/a.txt", "a"}}, blocked);
  EXPECT_TRUE(blocked.statuses.back().starts_with("エラーが発生しました: P/a.txt: ")) << blocked.statuses.back();
}

TEST(Restore, DamagedMemberFailsAndTheMembersBeforeItStay) {
  Sandbox box;
  // Long and uniform, so that it can be found in the archive and changed in the middle. That works
  // only because the member is stored without compression.
  const std::string payload(200, 'q');
  // The damaged member would replace a file already there, which must survive.
  box.dir.write("dest/damaged.txt", "the file from before");
  fs::path archive = build_zip(box.dest / "a.zip", {{"first.txt", "first"},
                                                     {"damaged.txt", payload, false, nullptr, true}});
  std::string bytes = read_file(archive);
  // Changes one byte but no length, so the archive still opens and lists correctly; only the
  // checksum of this member can reveal the damage, and only after its data has been read.
  bytes[bytes.find(payload) + 100] = 'X';
  std::ofstream(archive, std::ios::binary) << bytes;
  RecordingToolHost host;
  host.chosen = archive;
  EXPECT_EQ(host.restore().end, End::failed);
  EXPECT_EQ(host.statuses.back(), "エラーが発生しました: damaged.txt: データが壊れています（CRC error）");
  // The order is by path, not by extraction: first.txt was extracted first and stays, and the old
  // damaged.txt was not replaced by data that failed its check.
  EXPECT_EQ(box.extracted(), (Files{{"damaged.txt", "the file from before"}, {"first.txt", "first"}}));
}

TEST(Restore, EncryptedMemberFails) {
  Sandbox box;
  RecordingToolHost host;
  // The password is used only to write the archive; the restore is given none.
  RestoreReport report = box.restore({{"secret.txt", "hidden", false, "password"}}, host);
  EXPECT_EQ(report.end, End::failed);
  EXPECT_EQ(host.statuses.back(), "エラーが発生しました: secret.txt: 暗号化されています（No password provided）");
  EXPECT_FALSE(fs::exists(box.dest / "secret.txt"));
}

TEST(Restore, HostileNamesWriteNothingOutsideTheFolder) {
  Sandbox box;
  RecordingToolHost host;
  // Leading separators, drive letters, server and share names and ".." parts are dropped, and what
  // remains is taken below dest. So "../outside/evil8.txt" lands in dest/outside and not in the
  // neighbour folder. "../" leaves no part at all and is passed over without failing the run.
  RestoreReport report = box.restore({{"/abs/evil1.txt", "1"},
                                      {"../../evil2.txt", "2"},
                                      {"a/../../evil3.txt", "3"},
                                      {"C:/drive/evil4.txt", "4"},
                                      {"C:evil5.txt", "5"},
                                      {"//server/share/evil6.txt", "6"},
                                      {"./dot/./evil7.txt", "7"},
                                      {"../outside/evil8.txt", "8"},
                                      {"../", ""}},
                                     host);
  EXPECT_EQ(report.end, End::done) << host.statuses.back();
  EXPECT_EQ(box.extracted(), (Files{{"a/evil3.txt", "3"},
                                    {"abs/evil1.txt", "1"},
                                    {"dot/evil7.txt", "7"},
                                    {"drive/evil4.txt", "4"},
                                    {"evil2.txt", "2"},
                                    {"evil5.txt", "5"},
                                    {"evil6.txt", "6"},
                                    {"outside/evil8.txt", "8"}}));
  EXPECT_TRUE(box.outside_untouched());
}

TEST(Restore, LinkMemberBecomesAPlainFileHoldingItsTarget) {
  Sandbox box;
  RecordingToolHost host;
  // The second member would go through the first if that had become a real link. The link is
  // written as a plain file holding the text "../outside", so a folder of that name cannot be made
  // and the run fails there.
  RestoreReport report = box.restore({{"link", "../outside", true}, {"link/pwned.txt", "x"}}, host);
  EXPECT_FALSE(fs::is_symlink(box.dest / "link"));
  EXPECT_EQ(read_file(box.dest / "link"), "../outside");
  // The next member cannot go through it: "link" is a file, not a folder.
  EXPECT_EQ(report.end, End::failed);
  EXPECT_TRUE(box.outside_untouched());
}

TEST(Restore, NeverWritesThroughALinkAlreadyInTheFolder) {
  Sandbox box;
  // Covers a link in the place of a folder on the way; the link to victim.txt covers one in the
  // place of the file itself.
  fs::create_directory_symlink(box.outside, box.dest / "escape");
  fs::path victim = box.dir.write("outside/victim.txt", "keep me");
  fs::create_symlink(victim, box.dest / "target.txt");

  RecordingToolHost through_folder;
  box.restore({{"ok.txt", "fine"}, {"escape/pwned.txt", "x"}}, through_folder);
  EXPECT_EQ(through_folder.statuses.back(),
            "エラーが発生しました: escape/pwned.txt: '" + utf8_of(box.dest / "escape") +
                "' はシンボリックリンクです。リンク先には書き込みません");
  // ok.txt comes before the refused member and stays, so the refusal ends the run but undoes
  // nothing.
  EXPECT_EQ(read_file(box.dest / "ok.txt"), "fine");

  RecordingToolHost onto_link;
  box.restore({{"target.txt", "overwritten"}}, onto_link);
  EXPECT_TRUE(onto_link.statuses.back().starts_with("エラーが発生しました: target.txt: "));

  // Both attempts are judged together: pwned.txt must not exist and victim.txt must keep its text.
  EXPECT_EQ(tree_contents(box.outside), (Files{{"victim.txt", "keep me"}}));
}

TEST(Restore, NamesAreCp437UnlessFlaggedUtf8) {
  Sandbox box;
  // 0x82 is "é" in code page 437; the UTF-8 bytes of "日" without bit 11 read as CP437 too.
  fs::path archive = build_zip(box.dest / "a.zip", {{"caf\x82.txt", "cp437"}, {"\xe6\x97\xa5.txt", "raw"}});
  // Needed for the second name: its bytes are valid UTF-8, so libzip may have flagged it.
  // Unflagged, E6 97 A5 read as µ, ù and Ñ in code page 437.
  strip_utf8_flags(archive);
  RecordingToolHost host;
  host.chosen = archive;
  host.restore();
  EXPECT_EQ(read_file(box.dest / u8("café.txt")), "cp437");
  EXPECT_EQ(read_file(box.dest / u8("µùÑ.txt")), "raw");
}

TEST(Restore, BackupRestoredBesideItsProjectGivesBackEveryFileByteForByte) {
  TempDir dir;
  std::string binary;
  // The values run 0, 138, 25 and so on, through all of 0 to 250. NUL, line-feed and
  // carriage-return bytes are among them, so any text conversion on the way would show.
  for (std::size_t i = 0; i < 300000; ++i) binary += static_cast<char>((i * 7919) % 251);
  dir.write("工事A/工事写真台帳情報.txt", "{\"タイトル名\": \"x\"}");
  dir.write("工事A/1 基礎工/写真①.JPG", binary);
  dir.write("工事A/_除外/memo.txt", "memo");
  // One NUL byte here and no byte at all in empty.jpg: content handled as a C string would make
  // the two equal.
  dir.write("工事A/2/3/4/deep.heic", std::string(1, '\0'));
  dir.write("工事A/empty.jpg", "");
  const fs::path project = dir.path() / u8("工事A");
  const auto original = tree_contents(project);

  RecordingToolHost backup_host;
  BackupReport backup = backup_host.backup(project, "工事写真台帳");
  ASSERT_EQ(backup.end, End::done) << backup.result_text;

  // Change one file, delete one and add one the archive does not know.
  dir.write("工事A/_除外/memo.txt", "changed");
  fs::remove(project / u8("1 基礎工/写真①.JPG"));
  dir.write("工事A/new.txt", "not in the archive");

  RecordingToolHost restore_host;
  // The archive lies beside the project and its member names start with the project folder's name,
  // so extracting into the archive's folder puts each file back in its old place.
  restore_host.chosen = backup.archive;
  RestoreReport report = restore_host.restore();
  ASSERT_EQ(report.end, End::done) << report.failure.text;
  auto restored = tree_contents(project);
  // new.txt is not in the archive. It is taken out before the comparison, and the last line checks
  // that the restore left it alone.
  std::erase_if(restored, [](const auto& f) { return f.first == "new.txt"; });
  EXPECT_EQ(restored, original);
  EXPECT_EQ(read_file(project / "new.txt"), "not in the archive");
}

namespace {

// Every central-directory header of `archive`: offsets of its size fields and its local-header
// offset, so a test can forge what a hostile archive declares.
std::vector<std::size_t> central_headers(const std::string& bytes) {
  // Returns where each header begins; callers add the offset of the field they want. The signature
  // is searched for as plain bytes, so it must not occur in member data.
  std::vector<std::size_t> headers;
  for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 1))
    headers.push_back(at);
  return headers;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  // ZIP numbers are little-endian: 10 becomes 0A 00 00 00. Exactly four bytes are overwritten, so
  // later offsets stay valid.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// `count` stored members of the same bytes, forged after writing by `forge(bytes, header)`.
fs::path forged_zip(const fs::path& path, int count, const std::function<void(std::string&, std::size_t)>& forge) {
  std::vector<Member> members;
  // Counting from 100 keeps the names equally long up to 900 members, and each of them starts with
  // "P/m1" while there are at most 100.
  for (int i = 0; i < count; ++i)
    members.push_back({"P/m" + std::to_string(100 + i) + ".bin", std::string(1000, 'z'), false, nullptr, true});
  build_zip(path, members);
  std::string bytes = read_file(path);
  // The offsets are collected before the first change, so forge may overwrite bytes but must not
  // insert or remove any. Only central headers are passed to it; the local headers keep their true
  // values.
  for (std::size_t header : central_headers(bytes)) forge(bytes, header);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

TEST(MemberSpans, OverlapIsFoundWhateverTheDirectoryOrder) {
  auto span = [](const char* name, std::uint64_t begin, std::uint64_t end) { return MemberSpan{name, begin, end, 0}; };
  // A span includes its begin but not its end, so one that ends at 10 and one that begins at 10
  // only touch.
  EXPECT_FALSE(overlapping_members({span("a", 0, 10), span("b", 10, 20), span("c", 20, 30)}));
  EXPECT_FALSE(overlapping_members({span("c", 20, 30), span("a", 0, 10)}));
  EXPECT_FALSE(overlapping_members({}));
  // a and c cover the same 40 bytes, but the one that merely touches them is listed first, so the
  // input order alone does not give the answer.
  auto same = overlapping_members({span("b", 40, 50), span("a", 0, 40), span("c", 0, 40)});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->first.begin, 0u);
  EXPECT_EQ(same->second.begin, 0u);
  // One shared byte, number 99, is enough. The span that begins later is reported as the second.
  auto inside = overlapping_members({span("a", 0, 100), span("b", 99, 120)});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->second.name, "b");
}

TEST(MemberSpans, ReadFromTheCentralDirectoryAndTheLocalHeaders) {
  Sandbox box;
  fs::path archive = build_zip(box.dest / "a.zip", {{"P/a.txt", "aaaa", false, nullptr, true},
                                                    {"P/写真.jpg", std::string(3000, 'b'), false, nullptr, true}});
  std::vector<MemberSpan> spans = member_spans(archive);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].name, "P/a.txt");
  // The first member starts with its local header at the very beginning of the file.
  EXPECT_EQ(spans[0].begin, 0u);
  EXPECT_EQ(spans[0].size, 4u);
  EXPECT_EQ(spans[1].name, "P/写真.jpg");
  EXPECT_EQ(spans[1].size, 3000u);
  EXPECT_GE(spans[1].begin, spans[0].end);
  // The central directory follows the members' data, so the last span has to end before the end of
  // the file.
  EXPECT_LT(spans[1].end, fs::file_size(archive));
}

// A few kilobytes whose hundred entries all point at one member would write a hundred copies.
TEST(Restore, EntriesThatShareTheirDataAreRefusedBeforeAnythingIsWritten) {
  Sandbox box;
  RecordingToolHost host;
  host.chosen = forged_zip(box.dest / "a.zip", 100, [](std::string& bytes, std::size_t header) {
    // The local header's offset is stored at byte 42 of a central header. With it set to 0, all
    // hundred entries lead to the data of P/m100.bin.
    put32(bytes, header + 42, 0);  // every entry's local header is the first one
  });
  RestoreReport report = host.restore();
  EXPECT_EQ(report.end, End::failed);
  // The error is the only status, so the refusal came before any progress was reported.
  EXPECT_EQ(host.statuses, std::vector<std::string>{"エラーが発生しました: " + report.failure.text});
  // Stops at "P/m1" because the names run from m100 to m199, and which overlapping pair is
  // reported first is left open.
  EXPECT_TRUE(report.failure.text.starts_with("ZIPファイルのエントリが重なり合っています: P/m1")) << report.failure.text;
  EXPECT_TRUE(box.extracted().empty());
}

TEST(Restore, ArchiveDeclaringMoreThanTheFreeSpaceIsRefusedBeforeAnythingIsWritten) {
  Sandbox box;
  RecordingToolHost host;
  // A hundred members of nearly 4 GiB each, as their headers claim.
  host.chosen = forged_zip(box.dest / "a.zip", 100, [](std::string& bytes, std::size_t header) {
    // Byte 24 holds the uncompressed size. The value stays below 0xFFFFFFFF, which in a ZIP header
    // means that the real size stands in a ZIP64 field.
    put32(bytes, header + 24, 0xFFFFFFF0u);
  });
  std::error_code ec;
  // The declared total is 100 * 4294967280 = 429496728000 bytes. On a disk with that much room the
  // refusal would not occur, so the test has nothing to check.
  if (free_space(box.dest, ec) >= 100 * std::uint64_t{0xFFFFFFF0u}) GTEST_SKIP() << "more free space than declared";
  RestoreReport report = host.restore();
  EXPECT_EQ(report.end, End::failed);
  EXPECT_TRUE(report.failure.text.starts_with("空き容量が足りません: 展開後の合計 429496728000 バイト、空き "))
      << report.failure.text;
  EXPECT_TRUE(box.extracted().empty());
}

TEST(Restore, MemberThatUnpacksPastItsDeclaredSizeFails) {
  Sandbox box;
  RecordingToolHost host;
  host.chosen = forged_zip(box.dest / "a.zip", 1, [](std::string& bytes, std::size_t header) {
    // Only the central header is changed; the data still unpacks to 1000 bytes. The size therefore
    // has to be checked while unpacking, and what was written by then must not remain.
    put32(bytes, header + 24, 10);  // 1000 bytes stored, 10 declared
  });
  RestoreReport report = host.restore();
  EXPECT_EQ(report.end, End::failed);
  EXPECT_NE(report.failure.text.find("宣言されたサイズ (10 バイト) を超えています"), std::string::npos) << report.failure.text;
  EXPECT_TRUE(box.extracted().empty());
}

TEST(Restore, InterruptStopsBeforeTheNextMemberAndLeavesNoPartialFile) {
  Sandbox box;
  RecordingToolHost host;
  bool stop = false;
  host.interrupt = [&] { return stop; };
  host.on_status = [&](const std::string& text) {
    // 33% is reported once P/a.txt is finished, so the stop is noticed at the second member, and
    // the final text says 2/3.
    if (text.starts_with("解凍中: 33%")) stop = true;
  };
  RestoreReport report = box.restore({{"P/a.txt", "a"}, {"P/b.txt", std::string(300000, 'b')}, {"P/c.txt", "c"}}, host);
  EXPECT_EQ(report.end, End::stopped);
  EXPECT_EQ(host.statuses.back(), "[中断] ユーザーによって処理が中断されました。(2/3 件目で停止しました。)");
  // Neither P/b.txt nor a temporary file may be left, while the completed P/a.txt stays.
  EXPECT_EQ(box.extracted(), (std::vector<std::pair<std::string, std::string>>{{"P/a.txt", "a"}}));
  EXPECT_TRUE(host.infos.empty());
}
