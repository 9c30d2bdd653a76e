/*
 * Starts from default sizes, replaces them with usable kept values, then bounds them by the panes'
 * minimums and the screen; the reverse writes the record.
 */
#include "app/photo_view_sizes.h"

#include <algorithm>

namespace {

const ViewSizes default_sizes{{1200, 760}, {240, 560, 400}};

// A missing or non-integer value reads as 0, which the caller turns down, so one bad side leaves
// both at their defaults.
int number_in(const nlohmann::ordered_json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

ViewSizes fitted_view_sizes(const nlohmann::ordered_json* kept, const QSize& available, const QList<int>& minimum) {
  ViewSizes sizes = default_sizes;
  if (kept && kept->is_object()) {
    if (const int w = number_in(*kept, "width"), h = number_in(*kept, "height"); w > 0 && h > 0) sizes.window = {w, h};
    if (const auto panes = kept->find("panes");
        panes != kept->end() && panes->is_array() && panes->size() == static_cast<std::size_t>(sizes.panes.size())) {
      QList<int> given;
      // A non-integer entry holds its place as 0, so later panes do not shift; its minimum then
      // raises it.
      for (const auto& size : *panes) given.push_back(size.is_number_integer() ? size.get<int>() : 0);
      sizes.panes = given;
    }
  }
  for (int i = 0; i < sizes.panes.size() && i < minimum.size(); ++i) sizes.panes[i] = std::max(sizes.panes[i], minimum[i]);
  // With minimums adding up to 900, a width of 800 becomes 900 on a 1920 screen, 700 on a 700 one.
  int least_width = 0;
  for (int m : minimum) least_width += m;
  // The screen first; only a screen too small for the panes' minimums gives way to them.
  sizes.window.setWidth(std::max(std::min(sizes.window.width(), available.width()), std::min(least_width, available.width())));
  sizes.window.setHeight(std::min(sizes.window.height(), available.height()));
  return sizes;
}

// The keys must match those fitted_view_sizes looks up, or the defaults come back.
nlohmann::ordered_json view_sizes_member(const ViewSizes& sizes) {
  nlohmann::ordered_json member = nlohmann::ordered_json::object();
  member["width"] = sizes.window.width();
  member["height"] = sizes.window.height();
  member["panes"] = nlohmann::ordered_json::array();
  for (int size : sizes.panes) member["panes"].push_back(size);
  return member;
}
