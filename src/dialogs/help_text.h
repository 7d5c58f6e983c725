// The help text: the fixed lines the help dialog lists, one entry a line, in
// order. Empty lines are entries with no text.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kHelpLineCount = 72;

const std::array<std::string_view, kHelpLineCount>& HelpLines();
