/*
 * Reads a regular file in pieces of up to 64 KiB until its end, an error or the size bound. An
 * empty why is what marks success, so each failure has to set it.
 */
#include "import/bounded_read.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/text_file.h"

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

bool ReadBounded(const std::string& path, std::size_t maxBytes, const char* tooLarge,
                 std::string& text, std::string& why) {
  text.clear();
  why.clear();
  const int fd = OpenRegularFile(path);
  if (fd < 0) {
    why = fd == kNotRegular ? "not a regular file" : ErrorText(-fd);
    return false;
  }
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) why = ErrorText(errno);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // Tested after the append: a file of exactly maxBytes passes, and on refusal text still holds
    // what was read.
    if (text.size() > maxBytes) {
      why = tooLarge;
      break;
    }
  }
  ::close(fd);
  return why.empty();
}
