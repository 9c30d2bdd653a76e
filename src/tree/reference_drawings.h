#pragma once
// Reference drawings (参考図) beside the photos: a folder named "_参考図" inside a photo folder
// (the "_" keeps it out of the ledger) holds drawings for the photos of that folder and of its
// subfolders. JPEG and TIFF files there are drawings; anything else is named as a stray.
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* reference_drawing_folder_name = "_参考図";

struct ReferenceDrawing {
  std::filesystem::path path;
  // The photo folder that holds "_参考図", as names below the project folder; empty for the
  // project folder itself.
  std::vector<std::string> owner;
  std::string relative;   // the drawing's path below the project folder, "/" separators
  std::string file_name;  // its own name
  bool tiff = false;      // ".tif"/".tiff", else ".jpg"/".jpeg"
};

struct DrawingCollection {
  std::vector<ReferenceDrawing> drawings;  // in path order
  std::vector<std::string> strays;         // other files in "_参考図" folders, as relative paths
};

// The drawings of the project's photo folders, or of one work type's (`work_type` a first-level
// folder name) and the project folder's own. Links are not followed; unreadable folders are
// passed over.
DrawingCollection collect_reference_drawings(const std::filesystem::path& project_folder,
                                             const std::string& work_type = {});

// Whether the drawing belongs to a photo whose folders below the project are `photo_folders`.
bool drawing_belongs_to(const ReferenceDrawing& drawing, const std::vector<std::string>& photo_folders);
