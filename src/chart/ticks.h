// Round values for a scale: the step is 1, 2, 2.5 or 5 times a power of ten,
// the smallest such step not below a minimum (what keeps labels from
// crowding), and every label of the scale is written with the decimals of
// the step, so no two of them read the same.
#pragma once

#include <cstdint>
#include <string>

struct TTicks {
  int64_t FirstIndex = 0;  // the lowest tick is FirstIndex * Step
  int32_t Count = 0;
  long double Step = 0;
  int Decimals = 0;

  // Computed from the index, not by adding steps, so that a long scale does
  // not drift off its round values.
  long double Value(int32_t i) const { return static_cast<long double>(FirstIndex + i) * Step; }
};

// The ticks from low to high (both inclusive) at the smallest round step of
// at least minStep (a range between two round values has the step and no
// tick). No ticks for an empty or reversed range or a minStep
// that is not positive.
TTicks ChooseTicks(long double low, long double high, long double minStep);

// A figure with this many decimals; a negative zero is written as zero.
std::string TickText(long double value, int decimals);
