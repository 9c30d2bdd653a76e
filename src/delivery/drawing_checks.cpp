#include "delivery/drawing_checks.h"

#include <exception>

#include "delivery/photo_facts.h"

void check_drawing_texts(DeliveryDrawing& drawing, Findings& out) {
  const std::string& source = drawing.source.relative;
  DrawingReference& reference = drawing.reference;
  make_half_width(source, "参考図タイトル", reference.title, out);
  // Both texts come from the file's name, so a fault of either is one fault of the file, to
  // be renamed: one finding, however many photos the drawing belongs to.
  Findings faults;
  if (reference.japanese_name) check_text(source, drawing_file_field, *reference.japanese_name, faults);
  check_text(source, drawing_file_field, reference.title, faults);
  if (!faults.empty()) out.push_back(faults.front());
}

std::uint64_t check_drawing(const DeliveryDrawing& drawing, Findings& out) {
  const ReferenceDrawing& source = drawing.source;
  const auto error = [&](const std::string& text) {
    out.push_back({Severity::error, source.relative, drawing_file_field, text});
  };
  PhotoFacts facts;
  try {
    facts = read_photo_facts(source.path);
  } catch (const std::exception&) {
    error("ファイルを読み込めません。");
    return 0;
  }
  if (!facts.over_limit.empty()) {
    error(facts.over_limit + "。");
    return 0;
  }
  if (source.tiff) {
    if (facts.format != PhotoFormat::tiff) error("TIFF形式ではありません。");
  } else if (facts.format != PhotoFormat::jpeg) {
    error("JPEG形式ではありません。");
  } else if (facts.damaged) {
    error("参考図が壊れています（JPEGのデータが途中で切れています）: " + source.relative);
  }
  return facts.hash.value_or(0);
}

Finding stray_drawing_finding(const std::string& relative) {
  return {Severity::warning, relative, "参考図", "参考図にできるのはJPEGとTIFFのファイルだけです。納品しません。"};
}
