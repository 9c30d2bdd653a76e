// The backup archive: its name, its members as an independent reader sees them, its progress
// texts and what a failure leaves behind.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <random>
#include <sstream>

#include <zip.h>

#include "platform/path_text.h"
#include "support/temp_dir.h"
#include "tool_test_support.h"
#include "tools/backup_archive.h"
#include "tools/progress_text.h"

namespace fs = std::filesystem;

namespace {

// The fixed seed gives the same bytes on each run, and such bytes hardly compress, so an archive
// of them stays about as large as its input.
std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// Lists one level only, so a project folder shows up as a single name. Sorting is needed because a
// directory iterator promises no order.
std::vector<std::string> entries_of(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(utf8_of(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

const std::string title = "工事写真台帳";

// The archive's member count, as a reader other than the program sees it: Python's zipfile,
// or on Windows (no Python there) libzip.
std::size_t member_count(const fs::path& archive) {
#ifdef _WIN32
  int code = 0;
  zip_t* za = zip_open(utf8_of(archive).c_str(), ZIP_RDONLY, &code);
  // An archive that cannot be opened counts as 0 members, which fails the caller's comparison
  // instead of passing a null handle on.
  if (za == nullptr) return 0;
  const zip_int64_t count = zip_get_num_entries(za, 0);
  // Discarding closes the archive without writing anything back to it.
  zip_discard(za);
  return count < 0 ? 0 : static_cast<std::size_t>(count);
#else
  return list_with_python(archive).size();
#endif
}

}  // namespace

TEST(BackupArchivePath, LiesBesideTheProjectFolderWithSafeNameParts) {
  // The archive's path is absolute, in the form the program holds paths in.
  EXPECT_EQ(backup_archive_path(u8("/x/工事A"), title), absolute_path(u8("/x/工事写真台帳_Backupfile_(工事A).zip")));
  // With a trailing slash the last component of a path is empty, so the folder name has to be
  // taken from the component before it.
  EXPECT_EQ(backup_archive_path(u8("/x/工事A/"), title), absolute_path(u8("/x/工事写真台帳_Backupfile_(工事A).zip")));
  EXPECT_EQ(backup_archive_path(u8("/x/P"), "a/b\\c:d"), absolute_path(u8("/x/a_b_c_d_Backupfile_(P).zip")));
}

TEST(WholePercent, IsCutNotRounded) {
  EXPECT_EQ(whole_percent(29, 100), 28);  // 29 / 100 * 100 is 28.999...
  // 1 / 29 is 3.448 percent and gives 3; the next row, 66.67 percent, gives 66 where rounding
  // would give 67.
  EXPECT_EQ(whole_percent(1, 29), 3);
  EXPECT_EQ(whole_percent(2, 3), 66);
  EXPECT_EQ(whole_percent(29, 29), 100);
}

TEST(BackupArchive, MembersReadBackByPythonInWalkOrderWithNamesFlagsMethodAndTimes) {
  TempDir dir;
  fs::path project = dir.path() / u8("工事A");
  fs::path a = dir.write("工事A/a.txt", "ascii name");
  fs::path photo = dir.write("工事A/写真/現場1.jpg", random_bytes(70000, 1));
  fs::path old = dir.write("工事A/_old/sub/z.bin", std::string(5000, 'z'));
  fs::path ancient = dir.write("工事A/_old/1970.txt", "before 1980");
  // Folders without files leave no trace in the archive, so neither of these may appear among the
  // names below.
  dir.mkdir("工事A/empty/inner");
  // ZIP stores times in steps of two seconds. The seconds used here (8, 2 and 58) are even, so
  // they read back exactly; an odd one would not.
  set_mtime(a, local_time(2023, 4, 5, 6, 7, 8));
  set_mtime(photo, local_time(2024, 1, 31, 9, 15, 2));
  set_mtime(old, local_time(1999, 12, 31, 23, 59, 58));
  // ZIP times start in 1980, so this one is raised to 1980-01-01 00:00:00, as the last expectation
  // checks.
  set_mtime(ancient, local_time(1975, 5, 5, 10, 0, 0));

  fs::path archive = backup_archive_path(project, title);
  write_backup_archive(project, archive, [](std::size_t, std::size_t) {});
  std::vector<ListedMember> members = list_with_python(archive);

  // The walk (files of a folder, then its subfolders, depth first) gives the order; the
  // listing order of each folder is the file system's own, so either subfolder may come first.
  std::vector<std::string> names;
  for (const ListedMember& m : members) names.push_back(m.name);
  std::vector<std::string> photo_first = {"工事A/a.txt", "工事A/写真/現場1.jpg",
                                          "工事A/_old/1970.txt", "工事A/_old/sub/z.bin"};
  std::vector<std::string> old_first = {"工事A/a.txt", "工事A/_old/1970.txt",
                                        "工事A/_old/sub/z.bin", "工事A/写真/現場1.jpg"};
  // In both orders 1970.txt comes before sub/z.bin, because the files of a folder precede its
  // subfolders.
  EXPECT_TRUE(names == photo_first || names == old_first) << ::testing::PrintToString(names);

  for (const ListedMember& m : members) {
    // The cast matters where char is signed: the bytes of a Japanese name would be negative there
    // and would pass as below 0x80.
    const bool ascii = std::all_of(m.name.begin(), m.name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    EXPECT_EQ((m.flag_bits & 0x800) != 0, !ascii) << m.name;  // bit 11 only when not ASCII
    EXPECT_EQ(m.method, 8) << m.name;                          // Deflate, even for random bytes
    EXPECT_NE(m.name.back(), '/');                             // no folder members
  }
  // The name must be in the list, because the search result is dereferenced directly. The member
  // is returned as a copy.
  auto member = [&](const std::string& name) {
    return *std::find_if(members.begin(), members.end(),
                         [&](const ListedMember& m) { return m.name == name; });
  };
  EXPECT_EQ(member("工事A/a.txt").date_time, "2023-04-05 06:07:08");
  EXPECT_EQ(member("工事A/写真/現場1.jpg").date_time, "2024-01-31 09:15:02");
  EXPECT_EQ(member("工事A/写真/現場1.jpg").size, 70000u);
  EXPECT_EQ(member("工事A/_old/sub/z.bin").date_time, "1999-12-31 23:59:58");
  EXPECT_EQ(member("工事A/_old/1970.txt").date_time, "1980-01-01 00:00:00");
}

TEST(BackupArchive, CommandReportsProgressResultDialogAndShowsTheArchive) {
  TempDir dir;
  // 29 files make the cut percentages visible: the first step is 1 / 29 = 3.448 percent, reported
  // as 3%.
  for (int i = 0; i < 29; ++i) dir.write("P/f" + std::to_string(i) + ".txt", std::to_string(i));
  RecordingToolHost host;
  BackupReport report = host.backup(dir.path() / "P", title);
  const fs::path archive = dir.path() / u8("工事写真台帳_Backupfile_(P).zip");
  EXPECT_EQ(report.end, End::done);
  EXPECT_EQ(utf8_of(report.archive), utf8_of(archive));
  const std::string result = "圧縮完了: " + utf8_of(archive);
  // One text for the scan, one for each of the 29 files and one for the result make 31. This is an
  // ASSERT because the indexes below rely on it.
  ASSERT_EQ(host.statuses.size(), 31u);
  EXPECT_EQ(host.statuses[0], "ファイルをスキャン中...");
  EXPECT_EQ(host.statuses[1], "圧縮中: 3% (1/29枚目)");
  EXPECT_EQ(host.statuses[29], "圧縮中: 100% (29/29枚目)");
  EXPECT_EQ(host.statuses[30], result);
  ASSERT_EQ(host.infos.size(), 1u);
  EXPECT_EQ(host.infos[0], std::make_pair(std::string("バックアップファイル作成"), result));
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(utf8_of(host.shown[0]), utf8_of(archive));
  // Each progress call carries the number done and the total, and the last one must reach 29 of
  // 29.
  EXPECT_EQ(host.progress_calls.back(), std::make_pair(std::size_t{29}, std::size_t{29}));
  EXPECT_EQ(member_count(archive), 29u);
}

TEST(BackupArchive, FolderWithoutFilesFailsAndShowsAnEarlierArchiveOnly) {
  TempDir dir;
  dir.mkdir("P/empty/inner");
  RecordingToolHost host;
  BackupReport report = host.backup(dir.path() / "P", title);
  // The same sentence has to appear as the last status and in the dialog, so it is built once.
  const std::string error = "エラーが発生しました: 圧縮するファイルがフォルダ内にありません。";
  EXPECT_EQ(report.end, End::failed);
  EXPECT_EQ(host.statuses.back(), error);
  EXPECT_EQ(host.infos.at(0).second, error);
  EXPECT_TRUE(host.shown.empty());
  // The report names the archive's path even though the run failed and no file was made there.
  EXPECT_FALSE(fs::exists(report.archive));

  // Puts a file at exactly the path the backup would write to. Its text is no ZIP data, so the
  // final comparison shows it was neither opened for writing nor replaced.
  fs::path earlier = dir.write(utf8_of(report.archive.filename()), "earlier backup");
  RecordingToolHost again;
  again.backup(dir.path() / "P", title);
  ASSERT_EQ(again.shown.size(), 1u);
  EXPECT_EQ(utf8_of(again.shown[0]), utf8_of(earlier));
  EXPECT_EQ(read_file(earlier), "earlier backup");
}

TEST(BackupArchive, SecondBackupReplacesTheFirstAndLeavesNoOtherFile) {
  TempDir dir;
  dir.write("P/a.txt", "a");
  RecordingToolHost host;
  host.backup(dir.path() / "P", title);
  dir.write("P/b.txt", "b");
  BackupReport report = host.backup(dir.path() / "P", title);
  // Two members rather than three show that the archive was built afresh: appending to the first
  // one would have held a.txt twice.
  EXPECT_EQ(member_count(report.archive), 2u);
  EXPECT_EQ(entries_of(dir.path()),
            (std::vector<std::string>{"P", utf8_of(report.archive.filename())}));
}

TEST(BackupArchive, FailureHalfWayKeepsTheEarlierArchiveAndShowsIt) {
  TempDir dir;
  // Each folder holds one file and at most one subfolder, so the walk has a single possible order:
  // a.txt, b.txt, c.txt. The removal below relies on c.txt coming last.
  dir.write("P/a.txt", "a");
  fs::path b = dir.write("P/s/b.txt", "b");
  fs::path c = dir.write("P/s/t/c.txt", "c");
  RecordingToolHost first;
  BackupReport good = first.backup(dir.path() / "P", title);
  const std::string earlier = read_file(good.archive);

  RecordingToolHost host;
  // The status callback runs in the middle of the backup. At 1/3 only a.txt has been stored, so
  // c.txt was counted by the scan but is gone when its turn comes.
  host.on_status = [&](const std::string& text) {
    if (text == "圧縮中: 33% (1/3枚目)") fs::remove(c);  // c vanishes before it is read
  };
  BackupReport report = host.backup(dir.path() / "P", title);
  EXPECT_EQ(report.end, End::failed);
  EXPECT_TRUE(host.statuses.back().starts_with("エラーが発生しました: ")) << host.statuses.back();
  EXPECT_NE(host.statuses.back().find("c.txt"), std::string::npos) << host.statuses.back();
  EXPECT_EQ(host.infos.at(0).second, host.statuses.back());
  // Compares the whole content, since a rewritten archive could have the same name and still
  // differ.
  EXPECT_EQ(read_file(report.archive), earlier);
  EXPECT_EQ(host.shown, std::vector<fs::path>{report.archive});
  // The temporary file of the failed run is gone.
  EXPECT_EQ(entries_of(dir.path()),
            (std::vector<std::string>{"P", utf8_of(report.archive.filename())}));
}

TEST(BackupArchive, MissingProjectFolderEndsSilently) {
  TempDir dir;
  dir.write("file.txt");
  // The three folders are one that does not exist, a regular file and an empty path. Each ends the
  // run before the scanning text, so not even one status is recorded.
  for (fs::path folder : {dir.path() / "missing", dir.path() / "file.txt", fs::path()}) {
    RecordingToolHost host;
    BackupReport report = host.backup(folder, title);
    EXPECT_EQ(report.end, End::nothing_to_do);
    EXPECT_TRUE(host.statuses.empty());
    EXPECT_TRUE(host.infos.empty());
  }
}

#ifndef _WIN32  // FIFOs, Unix sockets, device links and another Unix user
// FIFOs, sockets and devices hold no data to keep: they are left out, and the result says so.
TEST(BackupArchive, EntriesThatAreNoFilesAreLeftOutAndNamed) {
  TempDir dir;
  dir.write("P/a.txt", "a");
  dir.write("P/s/b.txt", "b");
  ASSERT_EQ(mkfifo((dir.path() / "P/s/pipe.jpg").c_str(), 0644), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (dir.path() / "P/sock").string();
  // Strictly less, so that after the copy at least one zero byte of the zero-initialised address
  // remains to end the path.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  // Binding is what creates the socket's entry in the project folder.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The link itself is no device, but following it leads to one, so it must be left out under the
  // link's own name.
  fs::create_symlink("/dev/null", dir.path() / "P/device");

  RecordingToolHost host;
  BackupReport report = host.backup(dir.path() / "P", title);
  close(sock);
  ASSERT_EQ(report.end, End::done) << report.result_text;
  std::vector<std::string> lines;
  std::istringstream text(report.result_text);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << report.result_text;
  EXPECT_EQ(lines[0], "圧縮完了: " + utf8_of(report.archive));
  // Only the lines after the first are sorted: the result line has to lead, while the order of the
  // left-out entries follows the file system's listing. In byte order "P/s/pipe.jpg" precedes
  // "P/sock", because '/' is less than 'o'.
  std::sort(lines.begin() + 1, lines.end());
  EXPECT_EQ(lines[1], "除外（通常のファイルではありません）: P/device");
  EXPECT_EQ(lines[2], "除外（通常のファイルではありません）: P/s/pipe.jpg");
  EXPECT_EQ(lines[3], "除外（通常のファイルではありません）: P/sock");
  EXPECT_EQ(host.statuses.back(), report.result_text);
  EXPECT_EQ(host.infos.at(0).second, report.result_text);
  EXPECT_EQ(member_count(report.archive), 2u);
}

// Permissions do not stop root, so the backup runs in a child that has given up root.
TEST(BackupArchive, FolderOrFileThatCannotBeReadFailsTheBackupAndKeepsTheEarlierArchive) {
  struct Case {
    const char* name;
    const char* locked;  // a folder or file made unreadable by its mode
    // The child is neither the owner nor in the owner's group, so the bits for others decide. Read
    // without execute lets it list the names in P/s but not examine them, which is why that
    // failure names P/s/c.txt and not the folder.
    fs::perms mode;
    const char* named;   // the path the failure names
  } cases[] = {
      {"folder that cannot be listed", "P/s", fs::perms::none, "P/s"},
      {"folder whose entries cannot be examined", "P/s", fs::perms::owner_read | fs::perms::others_read,
       "P/s/c.txt"},
      {"file that cannot be opened", "P/s/c.txt", fs::perms::none, "P/s/c.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("P/a.txt", "a");
    dir.write("P/s/c.txt", "c");
    // The empty path stands for the temporary folder itself. The child needs access to it to reach
    // the project and to write beside it; otherwise the run could fail for a reason other than the
    // locked path.
    for (const char* path : {"", "P", "P/s"}) fs::permissions(dir.path() / path, fs::perms::all);
    RecordingToolHost first;
    const fs::path archive = first.backup(dir.path() / "P", title).archive;
    fs::permissions(archive, fs::perms::all);
    const std::string earlier = read_file(archive);
    // Locked only after the first backup, which has to read everything to produce the earlier
    // archive.
    fs::permissions(dir.path() / c.locked, c.mode);

    // The child's report reaches the parent through this pipe, since objects changed after the
    // fork are not shared.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(channel[0]);
      const gid_t nobody = 65534;
      // The order matters: once the user ID is given up, the process may no longer change its
      // groups. Exit code 3 tells the parent that root could not be dropped, for instance because
      // the tests do not run as root.
      if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
      RecordingToolHost host;
      BackupReport report = host.backup(dir.path() / "P", title);
      // The message is the end state as a number, a line break and then the failure text; the
      // parent splits it at that point.
      const std::string text = std::to_string(static_cast<int>(report.end)) + "\n" + report.failure.text;
      if (write(channel[1], text.data(), text.size()) < 0) _exit(4);
      // _exit ends the child without running destructors or exit handlers, so the copies of the
      // test's objects, the temporary folder's among them, are not destroyed here as well.
      _exit(0);
    }
    // While the parent held its own write end open, the read loop below would never see the end of
    // the data.
    close(channel[1]);
    std::string text;
    char buffer[4096];
    // A read may return only part of the message, so pieces are joined until it returns 0. Waiting
    // for the child comes afterwards, because a child blocked on a full pipe would never exit.
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // The first two characters are the one-digit state and the line break, so the failure text
    // starts at index 2.
    EXPECT_EQ(text.substr(0, 2), std::to_string(static_cast<int>(End::failed)) + "\n");
    const std::string expected = "エラーが発生しました: 読み込めないフォルダまたはファイルがあります: " +
                                 utf8_of(dir.path() / c.named) + ": アクセス権がありません（Permission denied）";
    EXPECT_EQ(text.substr(2), expected);
    EXPECT_EQ(read_file(archive), earlier);
    EXPECT_EQ(entries_of(dir.path()), (std::vector<std::string>{"P", utf8_of(archive.filename())}));
  }
}

#endif

TEST(BackupArchive, InterruptKeepsTheEarlierArchiveAndLeavesNothingElse) {
  TempDir dir;
  // The index serves as the seed, so each file has different content.
  for (int i = 0; i < 3; ++i) dir.write("P/f" + std::to_string(i) + ".bin", random_bytes(200000, i));
  RecordingToolHost first;
  const fs::path archive = first.backup(dir.path() / "P", title).archive;
  const std::string earlier = read_file(archive);
  // The new file makes four in all, so the first stored one gives 25%. It also makes a completed
  // second archive differ from the earlier one.
  dir.write("P/new.txt", "new");

  RecordingToolHost host;
  bool stop = false;
  // The host asks this function whether to stop, and the status callback below flips the variable
  // it reads. Both capture by reference, so stop has to outlive the backup call.
  host.interrupt = [&] { return stop; };
  host.on_status = [&](const std::string& text) {
    if (text.starts_with("圧縮中: 25%")) stop = true;  // Ctrl+C once the first of four is stored
  };
  BackupReport report = host.backup(dir.path() / "P", title);
  EXPECT_EQ(report.end, End::stopped);
  EXPECT_EQ(host.statuses.back(), "[中断] ユーザーによって処理が中断されました。");
  // Stopping is the user's own act: no dialog opens and no archive is shown, unlike after a
  // failure.
  EXPECT_TRUE(host.infos.empty());
  EXPECT_TRUE(host.shown.empty());
  EXPECT_TRUE(read_file(archive) == earlier);  // not printed: megabytes
  EXPECT_EQ(entries_of(dir.path()), (std::vector<std::string>{"P", utf8_of(archive.filename())}));
}
