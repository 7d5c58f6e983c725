#include "platform/trace_ring.h"

#include <cstdint>
#include <cstring>

namespace {

// The start of the last `lines` lines of a text that ends with a line end,
// or its beginning when it holds no more. Eight bytes a step: a day's batch
// is thousands of short lines.
const char* StartOfLastLines(const char* begin, const char* end, std::size_t lines) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  // The line end before the first of them.
  const std::size_t wanted = lines + 1;
  std::size_t seen = 0;
  const char* at = end;
  while (at - begin >= 8) {
    uint64_t word;
    std::memcpy(&word, at - 8, 8);
    const uint64_t t = word ^ (kOnes * '\n');
    // The top bit of every byte that is a line end, exactly.
    const uint64_t ends = ~(((t & kLow7) + kLow7) | t) & ~kLow7;
    // Their number: one bit a byte, summed into the top byte (a popcount
    // instruction is not there on every processor of this kind).
    const auto found = static_cast<std::size_t>(((ends >> 7) * kOnes) >> 56);
    if (seen + found >= wanted) break;
    seen += found;
    at -= 8;
  }
  for (; at > begin; --at) {
    if (at[-1] == '\n' && ++seen == wanted) return at;
  }
  return begin;
}

// Calls take with each line of the text between start and end, whose lines
// end with '\n' (the last one may not).
template <class TTake>
void ForEachLine(const char* start, const char* const end, TTake take) {
  while (start < end) {
    const void* lineEnd = std::memchr(start, '\n', static_cast<std::size_t>(end - start));
    const char* stop = lineEnd ? static_cast<const char*>(lineEnd) : end;
    take(std::string_view(start, static_cast<std::size_t>(stop - start)));
    start = stop + 1;
  }
}

}  // namespace

TTraceRing::TTraceRing() : slots_(kSlots * kSlotSize), lengths_(kSlots), longLines_(kSlots) {}

void TTraceRing::KeepLines(std::string_view text, std::size_t count) {
  if (count == 0) return;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  if (count >= kKeptLines) {
    // Only its last lines can be shown, and only if the window is refreshed
    // before more come: they are kept as text until then.
    const char* start = StartOfLastLines(begin, end, kKeptLines);
    pendingText_.assign(start, end);
    pendingFirst_ = written_ + count - kKeptLines;
    pending_ = true;
    written_ += count;
  } else {
    ForEachLine(begin, end, [this](std::string_view line) { Keep(line); });
  }
}

void TTraceRing::StoreLong(std::size_t slot, std::string_view line) {
  longLines_[slot].assign(line.data(), line.size());
}

void TTraceRing::Settle() {
  if (!pending_) return;
  pending_ = false;
  // Slots of pending lines that are no longer among the last lines may
  // hold later lines by now.
  const std::size_t firstKept = written_ - Count();
  std::size_t n = pendingFirst_;
  ForEachLine(pendingText_.data(), pendingText_.data() + pendingText_.size(),
              [&](std::string_view line) {
                if (n >= firstKept) Store(n, line);
                ++n;
              });
}

std::string_view TTraceRing::Line(std::size_t i) const {
  const std::size_t slot = (written_ - Count() + i) & (kSlots - 1);
  const std::size_t length = lengths_[slot];
  if (length > kSlotSize) return longLines_[slot];
  return {slots_.data() + slot * kSlotSize, length};
}

std::vector<std::string> TTraceRing::Lines() {
  Settle();
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < Count(); ++i) lines.emplace_back(Line(i));
  return lines;
}
