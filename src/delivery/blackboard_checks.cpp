/*
 * Compares what a photo's blackboard says with its folders and with the accepted values, and
 * appends a finding for each mismatch. The major class is settled before the photo class, which
 * counts only under construction_major_class.
 */
#include "delivery/blackboard_checks.h"

#include "delivery/photo_fields.h"

// Has to run on the photo as it was before with_blackboard: afterwards work_type would hold the
// blackboard's own value and the two could not differ.
void check_blackboard(const DeliveryPhoto& from_folders, const Blackboard& blackboard, Findings& out) {
  const std::string& board_type = blackboard.construction_type;
  const std::string folder_type = from_folders.work_type.value_or("");
  if (!board_type.empty() && !folder_type.empty() && board_type != folder_type)
    out.push_back({Severity::warning, from_folders.source, "工種",
                   "黒板の工種と工種フォルダが異なります（黒板「" + board_type + "」、フォルダ「" + folder_type +
                       "」）。",
                   FindingKind::blackboard_work_type});

  const std::string& board_major = blackboard.large_classification;
  if (!board_major.empty() && !is_major_class(board_major))
    out.push_back({Severity::error, from_folders.source, "写真-大分類",
                   "黒板の「" + board_major + "」は写真-大分類の値ではありません。"});
  // Only a 工事 photo carries a 写真区分: for any other the blackboard's is not written.
  const std::string& major = board_major.empty() ? from_folders.major_class : board_major;
  const std::string& board_class = blackboard.photo_classification;
  // With no major class on the blackboard, the folders' one decides whether this check applies.
  if (major == construction_major_class && !board_class.empty() && !photo_class_of(board_class))
    out.push_back({Severity::error, from_folders.source, "写真区分",
                   "黒板の「" + board_class + "」は写真区分の値ではありません。"});
}

Finding damaged_blackboard_finding(const DeliveryPhoto& photo) {
  return {Severity::warning, photo.source, "電子小黒板",
          "黒板情報(XMP)が壊れているため読めません。フォルダの情報で納品します。", FindingKind::damaged_blackboard};
}
