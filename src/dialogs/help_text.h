// The help text: the fixed lines the help dialog lists, one entry a line, in
// order. Empty lines are entries with no text. The first 72 lines are the
// program's classic help (its lines 63 to 69 the about block); the section
// "Using Quorvel" follows them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kDocumentedHelpLineCount = 72;
inline constexpr std::size_t kAboutFirstLine = 63;
inline constexpr std::size_t kAboutLastLine = 69;

const std::vector<std::string>& HelpLines();

// One row of a table of keys: what to press and what it does.
struct THelpShortcut {
  std::string_view Keys;
  std::string_view Does;
};

// The keys and mouse actions of the charts (the menu commands carry their
// own shortcuts).
std::span<const THelpShortcut> ChartShortcuts();
