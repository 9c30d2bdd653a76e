#pragma once
// A photo made ready for its slot, in memory: nothing is written beside the user's files.
#include <filesystem>
#include <string>
#include <vector>

#include "photo/scaled_size.h"
#include "photo/signboard_request.h"

class CountingGate;
class LedgerFont;
class PhotoWorkspace;

struct PreparedPhoto {
  std::vector<unsigned char> jpeg;  // embedded in the PDF as it is (DCTDecode)
  int width = 0;                    // scaled size
  int height = 0;
  bool board_drawn = false;
  std::string shoot_date;  // readable form, no file-time fallback: "" when none
  // What the photo's electronic blackboard says, for the memo box; "" without one.
  std::string board_place;             // its 撮影箇所
  std::string board_management_value;  // its measured values, as the delivery writes 施工管理値
  std::string board_note;              // its 請負者説明文
};

struct PhotoRequest {
  std::filesystem::path listed_path;  // a JPEG or HEIC photo
  SignboardRequest board;                // corner none: no board
  int turn_degrees = 0;                  // clockwise, after the EXIF Orientation: 0, 90, 180 or 270
};

// Decodes, scales to photo_width on the longer side, turns upright (a JPEG's EXIF Orientation,
// then `turn_degrees`), burns in the signboard and encodes.
// Throws std::runtime_error with the failure's text when the photo cannot be prepared.
// `font` is used only when a board is drawn. The decoders, scalers and buffers are `workspace`'s,
// which the calling worker keeps from photo to photo. A photo with a board passes `board_gate`
// (when given) for the step that draws and encodes it, its heaviest.
PreparedPhoto prepare_photo(const PhotoRequest& request, const LedgerFont& font, PhotoWorkspace& workspace,
                            CountingGate* board_gate = nullptr);
