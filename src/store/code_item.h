// One entry of the names list: a company code and a company name.
// An empty text is held as no text; the maxima are applied on construction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_util.h"

class TCodeItem {
 public:
  static constexpr std::size_t kCodeMax = 30;
  static constexpr std::size_t kNameMax = 50;

  TCodeItem(std::string_view code, std::string_view name) {
    if (!code.empty()) Code = Cut(code, kCodeMax);
    if (!name.empty()) Name = Cut(name, kNameMax);
  }

  std::optional<std::string> Code;
  std::optional<std::string> Name;
};
