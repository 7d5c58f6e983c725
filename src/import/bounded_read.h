// Reading a whole small file that the importer rewrites or takes names from:
// regular files only (a FIFO would block, a device never end), at most a
// bound of bytes.
#pragma once

#include <cstddef>
#include <string>

// The text of path; false with why ("not a regular file", the system's
// reason, or tooLarge once the bound is passed).
bool ReadBounded(const std::string& path, std::size_t maxBytes, const char* tooLarge,
                 std::string& text, std::string& why);

// The system's text for an errno value.
std::string ErrorText(int error);
