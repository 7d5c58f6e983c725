// The last trace lines, for a window to show them: a ring of fixed slots, so
// that keeping a line costs a copy of its bytes and no allocation. A batch
// of lines written together (a day's lines) is kept as its text until the
// ring is read: most of them are never shown, another day's lines follow
// before the window is refreshed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/short_copy.h"

class TTraceRing {
 public:
  static constexpr std::size_t kKeptLines = 500;

  TTraceRing();

  void Keep(std::string_view line) { Store(written_++, line); }
  // Keeps count lines of text, each ended by '\n'.
  void KeepLines(std::string_view text, std::size_t count);

  // The kept lines, oldest first: Count() of them, read by Line() once
  // Settle() has put the latest batch into its slots.
  std::size_t Count() const { return written_ < kKeptLines ? written_ : kKeptLines; }
  void Settle();
  std::string_view Line(std::size_t i) const;
  std::vector<std::string> Lines();

 private:
  // A power of two of slots indexes the ring with a mask; the window shows
  // the last kKeptLines of them. A slot holds a usual line in one
  // contiguous array; a longer line lives in that slot's string, which
  // keeps its capacity, so no line allocates once the ring has gone round.
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kSlotSize = 32;
  static_assert(kSlots >= kKeptLines && (kSlots & (kSlots - 1)) == 0);

  // Line number n (counted as written_ counts) into its slot.
  void Store(std::size_t n, std::string_view line) {
    const std::size_t slot = n & (kSlots - 1);
    lengths_[slot] = line.size();
    if (line.size() <= kSlotSize) [[likely]] {
      CopyShort(slots_.data() + slot * kSlotSize, line.data(), line.size());
    } else {
      StoreLong(slot, line);
    }
  }
  void StoreLong(std::size_t slot, std::string_view line);

  std::vector<char> slots_;
  std::vector<std::size_t> lengths_;
  std::vector<std::string> longLines_;
  std::size_t written_ = 0;  // lines so far; the next goes to written_ % kSlots
  // The last lines of the latest batch of kKeptLines lines or more, as
  // their text, not yet in their slots; the first is line number
  // pendingFirst_. Lines written later go to their slots at once, so only
  // the pending lines still among the last are stored when the ring is read.
  std::vector<char> pendingText_;
  std::size_t pendingFirst_ = 0;
  bool pending_ = false;
};
