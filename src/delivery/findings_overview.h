#pragma once
// The findings as the window lists them: errors first, then warnings, then notes, each group
// headed with its count; a warning of one check that holds for many photos is one line.
#include <string>

#include "delivery/delivery_checks.h"

// Photos above which the warnings of one kind become one line.
inline constexpr std::size_t grouped_warning_threshold = 10;

struct FindingsOverview {
  std::string grouped;    // many warnings of a kind as one line each
  std::string all;        // every finding on its own line
  bool has_groups = false;  // whether `grouped` holds fewer lines than `all`
};

FindingsOverview findings_overview(const Findings& findings);
