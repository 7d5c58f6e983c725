// A date as a person reads it in a message: 19970102 is "2 Jan 1997". A
// number that is no date shows as its digits, so a message never hides it.
#pragma once

#include <cstdint>
#include <string>

std::string ReadableDate(int32_t date);
