// Small text helpers shared by every subsystem.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts have fixed maxima; longer input is cut where it is assigned.
inline std::string Cut(std::string_view text, std::size_t maxLength) {
  return std::string(text.substr(0, maxLength));
}

inline char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string ToLowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Decimal conversion of a whole text as a signed 32-bit integer, the way the
// program's number reads work: optional leading blanks, optional sign, digits
// to the end. Returns false (value 0) for anything else or an overflow.
bool ParseInt32(std::string_view text, int32_t& value);
