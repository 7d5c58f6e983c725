// A day file's text as the day average reads it, apart from the average
// itself: the line reading (day_line_scan) needs only this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A day file's bytes handed out in blocks, for a scan in one pass. A Ctrl-Z
// among them ends the text (the scan looks for it).
class IDayText {
 public:
  virtual ~IDayText() = default;
  // The next bytes; empty at the end of the file or after a failed read, and
  // from then on. Handing out a block counts the previous one as read.
  virtual std::string_view NextBlock() = 0;
  // The scan has stopped with the last `unread` bytes of the latest block
  // not read.
  virtual void Finish(std::size_t /*unread*/) {}
  // The result code of the latest read: 0, or the failure code.
  virtual int16_t Result() const = 0;
};
