#include "graphics/ledger_font.h"

#include <cairo-ft.h>

#include <memory>
#include <stdexcept>

#include "graphics/freetype_support.h"
#include "platform/path_text.h"
#include "platform/regular_file.h"

namespace {

// The font file read through the program's own file reading, so its wide path is opened on
// Windows (FT_New_Face takes a narrow one, in the ANSI code page there).
struct FontStream {
  explicit FontStream(const std::string& path) : file(path_of_utf8(path)) {
    stream.size = static_cast<unsigned long>(file.size());
    stream.descriptor.pointer = &file;
    stream.read = &read;
    stream.close = &close;
  }
  FontStream(const FontStream&) = delete;
  FontStream& operator=(const FontStream&) = delete;

  static unsigned long read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    const auto* file = static_cast<const RegularFile*>(stream->descriptor.pointer);
    if (count == 0) return offset <= file->size() ? 0 : 1;  // a seek: 0 when it lands in the file
    try {
      return static_cast<unsigned long>(file->read_at(offset, buffer, count));
    } catch (const std::exception&) {
      return 0;  // FreeType takes a short read for an error
    }
  }
  static void close(FT_Stream) {}  // the file closes with this object

  RegularFile file;
  FT_StreamRec stream{};
};

// The face opens on the stream, which must outlive it.
FT_Face open_face(FT_Library library, FontStream& stream, int index) {
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &stream.stream;
  FT_Face face = nullptr;
  return FT_Open_Face(library, &args, index, &face) == 0 ? face : nullptr;
}

}  // namespace

std::optional<int> face_of_family(const std::string& path, const std::string& family) {
  try {
    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library) != 0) return std::nullopt;
    const FtLibraryPtr library(raw_library);
    FontStream stream(path);
    for (int index = 0;; ++index) {
      const FtFacePtr face(open_face(library.get(), stream, index));
      if (!face) return std::nullopt;
      if (face->family_name != nullptr && family == face->family_name) return index;
      if (index + 1 >= face->num_faces) return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;  // a file that cannot be read holds no face
  }
}

namespace {

// cairo may use the face until its last scaled font is gone, so cairo frees the FreeType
// objects: they are attached to the cairo face and released with it. The face goes before
// its stream, the stream before the library.
struct FreeTypeObjects {
  FtLibraryPtr library;
  std::unique_ptr<FontStream> stream;
  FtFacePtr face;
};
const cairo_user_data_key_t free_type_key{};

void release_free_type(void* data) { std::unique_ptr<FreeTypeObjects> owned(static_cast<FreeTypeObjects*>(data)); }

}  // namespace

LedgerFont::LedgerFont(const FontFile& file) : file_(file) {
  auto objects = std::make_unique<FreeTypeObjects>();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeTypeを開始できません");
  objects->library.reset(library);
  try {
    objects->stream = std::make_unique<FontStream>(file.path);
  } catch (const std::exception& e) {
    throw std::runtime_error("フォントファイルを読み込めません: " + file.path + " (" + e.what() + ")");
  }
  FT_Face face = open_face(library, *objects->stream, file.index);
  if (face == nullptr) throw std::runtime_error("フォントファイルを読み込めません: " + file.path);
  objects->face.reset(face);
  cairo_face_.reset(cairo_ft_font_face_create_for_ft_face(face, 0));
  if (cairo_font_face_set_user_data(cairo_face_.get(), &free_type_key, objects.get(), release_free_type) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_face_.reset();  // before the FreeType objects it draws with
    throw std::runtime_error("cairoにフォントを渡せません");
  }
  objects.release();  // the cairo face owns them now
  face_ = face;
}
