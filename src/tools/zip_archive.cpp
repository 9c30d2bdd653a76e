/*
 * Writes and reads ZIP archives through libzip and turns its failures into ZipError texts.
 * ZipWriter gives libzip two callbacks: file_source delivers a member's bytes, and archive_target
 * takes the archive into a temporary file. add_file only registers members; zip_close, inside
 * commit(), pulls the data from one callback to the other. Callbacks can return no more than
 * codes, so they leave a readable text in the writer's failure_, which commit() prefers to
 * libzip's own. Members are added before the one commit(), which ends the writer's use. A
 * ZipReader::Member reads through its reader's archive, so the reader has to stay alive meanwhile.
 */
#include "tools/zip_archive.h"

#include <zip.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/local_time.h"
#include "platform/path_text.h"
#include "platform/system_reason.h"
#include "platform/temporary_file.h"

namespace fs = std::filesystem;

namespace {

// zlib's default level. libzip's own "default" (0) means level 9, which is slower for
// photos that hardly shrink anyway.
constexpr zip_uint32_t deflate_default_level = 6;
// Unix regular file, rw-r--r--, so that other unzip tools give the files normal rights.
constexpr zip_uint32_t regular_file_attributes = 0100644u << 16;

// libzip's failure in the user's words, its own message in parentheses. A failure of the
// system underneath (open, read, write) is told by the system's reason.
std::string zip_failure_text(zip_error_t* error) {
  const int code = zip_error_code_zip(error);
  // A system code of 0 would name no reason, so such an error goes on to the table below.
  if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
    return system_reason(zip_error_code_system(error));
  const char* reason = nullptr;
  switch (code) {
    case ZIP_ER_NOZIP: reason = "ZIPファイルではありません"; break;
    case ZIP_ER_CRC: reason = "データが壊れています"; break;
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB: reason = "ZIPファイルが壊れています"; break;
    case ZIP_ER_EOF: reason = "ZIPファイルが途中で切れています"; break;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: reason = "暗号化されています"; break;
    case ZIP_ER_ENCRNOTSUPP: reason = "この暗号化方式には対応していません"; break;
    case ZIP_ER_COMPNOTSUPP: reason = "この圧縮方式には対応していません"; break;
    case ZIP_ER_MEMORY: reason = "メモリが足りません"; break;
    case ZIP_ER_NOENT: reason = "見つかりません"; break;
    case ZIP_ER_CANCELLED: reason = "中断されました"; break;
    default: reason = "ZIPファイルを扱えません"; break;
  }
  return std::string(reason) + "（" + zip_error_strerror(error) + "）";
}

// For calls such as zip_open that return a bare code. zip_error_init_with_code picks up the
// current errno for system failures, so this has to run before anything else changes errno.
std::string zip_code_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_failure_text(&error);
  zip_error_fini(&error);
  return text;
}

std::string errno_text() { return system_reason(errno); }

bool is_ascii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Dropping the last reference makes libzip send ZIP_SOURCE_FREE, which deletes the FileSource
// behind it.
struct ZipSourceDeleter {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
// A source not yet added to an archive.
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceDeleter>;

// A member's data source: the file, read at zip_close.
struct FileSource {
  fs::path path;
  // Measured when the file is added; ZIP_SOURCE_STAT reports this value, not a fresh one.
  std::uint64_t size = 0;
  std::function<void()> on_stored;
  // Points at the writer's failure_, which therefore has to outlive the source.
  std::string* failure = nullptr;
  std::ifstream in;
  // Tells a file read to its end from one closed midway, so that on_stored runs just for the
  // former.
  bool at_end = false;
  zip_error_t error{};

  // Returns -1, libzip's sign of failure, so a command can fail in one statement. The first text
  // is kept, since later failures often follow from it.
  zip_int64_t fail(int code, const std::string& text) {
    zip_error_set(&error, code, errno);
    if (failure->empty()) *failure = text;
    return -1;
  }
};

// Serves one member to libzip: OPEN, then READ until it returns 0, then CLOSE. After a -1 libzip
// fetches the details with ZIP_SOURCE_ERROR, so a failing command has to fill in `error` first.
zip_int64_t file_source(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* source = static_cast<FileSource*>(state);
  try {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      case ZIP_SOURCE_OPEN:
        source->at_end = false;
        source->in.open(source->path, std::ios::binary);
        if (!source->in)
          return source->fail(ZIP_ER_OPEN, unreadable_file_text(source->path, errno_text()));
        return 0;
      case ZIP_SOURCE_READ: {
        source->in.read(static_cast<char*>(data), static_cast<std::streamsize>(length));
        std::streamsize got = source->in.gcount();
        // A short read at the end of the file sets eof and failbit but is no failure. With 8-byte
        // requests a 10-byte file gives 8, then 2, then 0 bytes.
        if (source->in.bad() || (got == 0 && length > 0 && !source->in.eof()))
          return source->fail(ZIP_ER_READ, unreadable_file_text(source->path, errno_text()));
        if (got == 0) source->at_end = true;
        return got;
      }
      case ZIP_SOURCE_CLOSE:
        source->in.close();
        // An exception from on_stored is caught below and makes the close fail.
        if (source->at_end && source->on_stored) source->on_stored();
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
        if (st == nullptr) return -1;
        zip_stat_init(st);
        st->size = source->size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
      case ZIP_SOURCE_FREE: {
        // Takes back the ownership that add_file released; the state is deleted when this block
        // ends.
        std::unique_ptr<FileSource> owned(source);
        zip_error_fini(&owned->error);
        return 0;
      }
      default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  } catch (const std::exception& e) {
    // Nothing may unwind through libzip's C frames.
    return source->fail(ZIP_ER_INTERNAL, e.what());
  } catch (...) {
    return source->fail(ZIP_ER_INTERNAL, "原因のわからないエラーです");
  }
}

// Where libzip writes the archive: a temporary file of ours beside the archive's name, moved
// onto it at the commit. So the archive in the making is unique, locked and removed on every
// failure or interrupt like every other file we write.
struct ArchiveTarget {
  fs::path archive;
  std::string* failure = nullptr;
  // Holds a value only between BEGIN_WRITE and a commit, rollback or failure.
  std::optional<TemporaryFile> file;
  zip_error_t error{};

  // Keeps the system's code when the exception carries one, else 0. The text goes to the same
  // string as FileSource's, so the earliest failure of either side is the one told.
  zip_int64_t fail(int code, const std::exception& e) {
    const auto* system = dynamic_cast<const std::system_error*>(&e);
    zip_error_set(&error, code, system ? system->code().value() : 0);
    if (failure->empty()) *failure = e.what();
    return -1;
  }
};

// Plays the archive file for libzip. Writing runs from BEGIN_WRITE through WRITE, SEEK_WRITE and
// TELL_WRITE to either COMMIT_WRITE or ROLLBACK_WRITE; the commands between rely on `file` being
// set.
zip_int64_t archive_target(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* target = static_cast<ArchiveTarget*>(state);
  try {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
      case ZIP_SOURCE_STAT:
        // A new archive: there is nothing to read.
        zip_error_set(&target->error, ZIP_ER_READ, ENOENT);
        return -1;
      case ZIP_SOURCE_BEGIN_WRITE:
        // Created in the archive's own folder, so that the later move stays within one folder.
        target->file.emplace(target->archive.parent_path());
        return 0;
      case ZIP_SOURCE_WRITE:
        target->file->write(std::string_view(static_cast<const char*>(data), length));
        return static_cast<zip_int64_t>(length);
      case ZIP_SOURCE_SEEK_WRITE: {
        auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &target->error);
        if (args == nullptr) return -1;
        // libzip goes back to complete headers whose sizes it learns only after compressing.
        target->file->seek(args->offset, args->whence);
        return 0;
      }
      case ZIP_SOURCE_TELL_WRITE:
        return target->file->tell();
      case ZIP_SOURCE_COMMIT_WRITE:
        // The move comes before the reset: dropping the temporary file first would leave nothing
        // to move.
        target->file->move_onto(target->archive);
        target->file.reset();
        return 0;
      case ZIP_SOURCE_ROLLBACK_WRITE:
        target->file.reset();
        return 0;
      case ZIP_SOURCE_REMOVE:
        return 0;  // nothing of ours lies under the name before a commit
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&target->error, data, length);
      case ZIP_SOURCE_FREE:
        zip_error_fini(&target->error);
        delete target;
        return 0;
      default:
        zip_error_set(&target->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  } catch (const std::exception& e) {
    // Nothing may unwind through libzip's C frames.
    target->file.reset();
    return target->fail(ZIP_ER_WRITE, e);
  }
}

// libzip calls this during zip_close; 1 makes it stop with ZIP_ER_CANCELLED. An empty function
// means the commit cannot be cancelled.
int cancel_requested(zip_t*, void* state) {
  const auto* cancelled = static_cast<const std::function<bool()>*>(state);
  return (*cancelled && (*cancelled)()) ? 1 : 0;
}

}  // namespace

std::string unreadable_file_text(const fs::path& path, const std::string& reason) {
  return "読み込めないフォルダまたはファイルがあります: " + utf8_of(path) + ": " + reason;
}

// A file dated 1970 gets 1980-01-01 00:00:00 local time, and times inside the range pass
// unchanged.
std::time_t clamp_to_zip_time(std::time_t t) {
  const std::time_t earliest = local_time_of(1980, 1, 1, 0, 0, 0);
  // The seconds end at 58 because ZIP times count in steps of two seconds.
  const std::time_t latest = local_time_of(2107, 12, 31, 23, 59, 58);
  if (t < earliest) return earliest;
  // -1 means that this time_t cannot express the latest date, so there is no upper bound to apply.
  if (latest != static_cast<std::time_t>(-1) && t > latest) return latest;
  return t;
}

ZipWriter::ZipWriter(const fs::path& archive, std::function<bool()> cancelled)
    : cancelled_(std::move(cancelled)) {
  // A raw pointer, because libzip takes it over: once the source exists, ZIP_SOURCE_FREE deletes
  // it.
  auto* target = new ArchiveTarget{};
  target->archive = archive;
  target->failure = &failure_;
  zip_error_init(&target->error);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(archive_target, target, &error);
  if (source == nullptr) {
    // No source was made, so no ZIP_SOURCE_FREE will come for the target.
    delete target;
    std::string text = zip_failure_text(&error);
    zip_error_fini(&error);
    throw ZipError(text);
  }
  // archive_target answers STAT with ENOENT, which libzip takes as an archive not yet there;
  // ZIP_CREATE lets it start one.
  archive_ = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive_ == nullptr) {
    // A failed open leaves the source with the caller; freeing it deletes the target too.
    zip_source_free(source);
    std::string text = zip_failure_text(&error);
    zip_error_fini(&error);
    throw ZipError(text);
  }
  zip_error_fini(&error);
  // libzip keeps the address of cancelled_, one reason why a writer must not be copied or moved.
  zip_register_cancel_callback_with_state(archive_, cancel_requested, nullptr, &cancelled_);
}

ZipWriter::~ZipWriter() {
  if (archive_ != nullptr) zip_discard(archive_);
}

// Ownership passes in steps: `state` to the libzip source, then the source to the archive. Each
// release() follows the call that took the object over, so a throw in between frees it exactly
// once.
void ZipWriter::add_file(const fs::path& file, const std::string& member_name, std::time_t mtime,
                         std::function<void()> on_stored) {
  auto state = std::make_unique<FileSource>();
  state->path = file;
  state->on_stored = std::move(on_stored);
  state->failure = &failure_;
  zip_error_init(&state->error);
  std::error_code ec;
  // Also finds a missing file now, instead of in the middle of commit().
  state->size = fs::file_size(file, ec);
  if (ec) throw ZipError(unreadable_file_text(file, system_reason(ec)));

  ZipSourcePtr source(zip_source_function(archive_, file_source, state.get()));
  if (!source) throw ZipError(zip_failure_text(zip_get_error(archive_)));
  state.release();  // the source frees it (ZIP_SOURCE_FREE)
  zip_flags_t encoding = is_ascii(member_name) ? ZIP_FL_ENC_GUESS : ZIP_FL_ENC_UTF_8;
  zip_int64_t index = zip_file_add(archive_, member_name.c_str(), source.get(), encoding);
  if (index < 0) throw ZipError(member_name + ": " + zip_failure_text(zip_get_error(archive_)));
  source.release();  // the archive owns it now
  auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive_, i, ZIP_CM_DEFLATE, deflate_default_level) < 0 ||
      zip_file_set_mtime(archive_, i, clamp_to_zip_time(mtime), 0) < 0 ||
      zip_file_set_external_attributes(archive_, i, 0, ZIP_OPSYS_UNIX, regular_file_attributes) < 0)
    throw ZipError(member_name + ": " + zip_failure_text(zip_get_error(archive_)));
}

void ZipWriter::commit() {
  if (zip_close(archive_) == 0) {
    archive_ = nullptr;
    return;
  }
  // Code and text are read before zip_discard, which frees the error along with the archive.
  const bool cancelled = zip_error_code_zip(zip_get_error(archive_)) == ZIP_ER_CANCELLED;
  std::string text = failure_.empty() ? std::string(zip_failure_text(zip_get_error(archive_))) : failure_;
  // zip_close has already removed the archive in the making; an earlier one stays as it was.
  zip_discard(archive_);
  // Keeps the destructor from discarding the same archive again.
  archive_ = nullptr;
  if (cancelled) throw ZipCancelled(text);
  throw ZipError(text);
}

ZipReader::ZipReader(const fs::path& archive) {
  int code = 0;
  archive_ = zip_open(utf8_of(archive).c_str(), ZIP_RDONLY, &code);
  if (archive_ == nullptr) throw ZipError(zip_code_text(code));
}

ZipReader::~ZipReader() {
  // Nothing was changed, so the archive is discarded rather than closed.
  if (archive_ != nullptr) zip_discard(archive_);
}

std::uint64_t ZipReader::member_count() const {
  zip_int64_t count = zip_get_num_entries(archive_, 0);
  return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

std::string ZipReader::member_name(std::uint64_t index) const {
  // The pointer belongs to the archive; returning a std::string copies the name.
  const char* name = zip_get_name(archive_, index, ZIP_FL_ENC_STRICT);
  if (name == nullptr) throw ZipError(zip_failure_text(zip_get_error(archive_)));
  return name;
}

ZipReader::Member ZipReader::open_member(std::uint64_t index) const {
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (file == nullptr) throw ZipError(zip_failure_text(zip_get_error(archive_)));
  return Member(file);
}

ZipReader::Member::~Member() { zip_fclose(file_); }

// May return less than `size`, so callers loop until 0. Damage such as a wrong checksum can show
// only at the end of the data, after earlier reads succeeded.
std::size_t ZipReader::Member::read(char* buffer, std::size_t size) {
  zip_int64_t got = zip_fread(file_, buffer, size);
  if (got < 0) throw ZipError(zip_failure_text(zip_file_get_error(file_)));
  return static_cast<std::size_t>(got);
}
