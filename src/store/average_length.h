// The lengths a moving average of the close may have, in trading days: what
// the session file keeps and the lengths dialog offers.
#pragma once

#include <cstdint>

inline constexpr int32_t kMinAverageLength = 2;
inline constexpr int32_t kMaxAverageLength = 1000;
