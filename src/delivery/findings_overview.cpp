/*
 * Turns one list of findings into two texts, one with frequent warnings gathered and one with a
 * line for each finding. Both come from overview_text, which writes a section per severity and
 * leaves out those without findings. section_lines first collects the photos of each kind, then
 * walks the findings again to write lines in their order.
 */
#include "delivery/findings_overview.h"

#include <map>
#include <set>
#include <vector>

#include "text/shown_text.h"

namespace {

// "画素数が300万画素を超えています: 300 枚（01_A/a.jpg、01_A/b.jpg、01_A/c.jpg ほか）"
std::string group_line(FindingKind kind, const std::vector<std::string>& photos) {
  std::string line = kind_caption(kind) + ": " + std::to_string(photos.size()) + " 枚（";
  for (std::size_t i = 0; i < 3 && i < photos.size(); ++i) line += (i == 0 ? "" : "、") + photos[i];
  return escape_controls(line + (photos.size() > 3 ? " ほか）" : "）"));
}

// The lines of one severity's section; warnings of a kind on more than the threshold of photos
// share one line, where the first of them stood.
std::vector<std::string> section_lines(const Findings& findings, Severity severity, bool grouped, bool& has_groups) {
  // Stays empty for errors, for notes and for the ungrouped text, so there each finding gets its
  // own line below.
  std::map<FindingKind, std::vector<std::string>> photos_of_kind;
  if (grouped && severity == Severity::warning) {
    for (const Finding& f : findings) {
      if (f.severity != severity || f.kind == FindingKind::other) continue;
      std::vector<std::string>& photos = photos_of_kind[f.kind];
      // Findings of a kind that follow each other on one photo count once: a, a, b gives 2 photos.
      if (photos.empty() || photos.back() != f.photo) photos.push_back(f.photo);
    }
  }
  std::vector<std::string> lines;
  std::set<FindingKind> shown;
  for (const Finding& f : findings) {
    if (f.severity != severity) continue;
    const auto it = photos_of_kind.find(f.kind);
    // 10 photos still get a line each; 11 become one line.
    if (it == photos_of_kind.end() || it->second.size() <= grouped_warning_threshold) {
      lines.push_back(finding_line(f));
      continue;
    }
    has_groups = true;
    // The insert succeeds only for the first finding of the kind, so the later ones add no line.
    if (shown.insert(f.kind).second) lines.push_back(group_line(f.kind, it->second));
  }
  return lines;
}

std::string overview_text(const Findings& findings, bool grouped, bool& has_groups) {
  std::string text;
  for (Severity severity : {Severity::error, Severity::warning, Severity::note}) {
    // Counts findings, not lines, so a section with one gathered line can still be headed with 12.
    const std::size_t count = count_of(findings, severity);
    if (count == 0) continue;
    if (!text.empty()) text += "\n";
    text += std::string(severity_text(severity)) + " " + std::to_string(count) + " 件\n";
    for (const std::string& line : section_lines(findings, severity, grouped, has_groups)) text += line + "\n";
  }
  return text;
}

}  // namespace

FindingsOverview findings_overview(const Findings& findings) {
  FindingsOverview overview;
  bool unused = false;
  overview.grouped = overview_text(findings, true, overview.has_groups);
  overview.all = overview_text(findings, false, unused);
  return overview;
}
