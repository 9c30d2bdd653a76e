#pragma once
// The one place that talks to libzip: status codes become ZipError with libzip's own text
// (or ours, where we know better what failed).
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

struct zip;
struct zip_file;

struct ZipError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The commit was stopped by the caller's cancel request.
struct ZipCancelled : ZipError {
  using ZipError::ZipError;
};

// A new archive. Nothing appears under its name before commit(): the archive is written into a
// temporary file beside it and renamed onto the name, so an earlier archive of the same name
// survives every failure and every interrupt.
class ZipWriter {
 public:
  // `cancelled` is asked while commit() writes; once it returns true the commit stops.
  explicit ZipWriter(const std::filesystem::path& archive, std::function<bool()> cancelled = {});
  ~ZipWriter();  // discards an archive that was not committed
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Adds `file` as a Deflate member named `member_name` (UTF-8, "/" separators; marked as
  // UTF-8 only when it is not ASCII) with `mtime` in the ZIP date fields. The file is read at
  // commit(), which then calls `on_stored` once its data is in the archive.
  void add_file(const std::filesystem::path& file, const std::string& member_name,
                std::time_t mtime, std::function<void()> on_stored);
  // Writes every member; throws ZipError (ZipCancelled when cancelled) and leaves no partial
  // file behind.
  void commit();

 private:
  zip* archive_ = nullptr;
  std::string failure_;  // the first failure of a file read or write during commit()
  std::function<bool()> cancelled_;
};

class ZipReader {
 public:
  // Throws ZipError when the file cannot be opened or is no ZIP archive.
  explicit ZipReader(const std::filesystem::path& archive);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  std::uint64_t member_count() const;
  // UTF-8 when the member's language-encoding flag is set, else decoded from code page 437.
  std::string member_name(std::uint64_t index) const;
  // Opens a member's data; throws ZipError when it cannot be read (encrypted, unknown method).
  class Member {
   public:
    ~Member();
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    // Fills `buffer` with up to `size` bytes, 0 at the end; throws ZipError for damaged data.
    std::size_t read(char* buffer, std::size_t size);

   private:
    friend class ZipReader;
    explicit Member(zip_file* file) : file_(file) {}
    zip_file* file_;
  };
  Member open_member(std::uint64_t index) const;

 private:
  zip* archive_ = nullptr;
};

// The failure text for a file or folder of a backup that cannot be read.
std::string unreadable_file_text(const std::filesystem::path& path, const std::string& reason);

// The earliest and latest times the ZIP date fields can hold, in local time, as time_t.
std::time_t clamp_to_zip_time(std::time_t t);
