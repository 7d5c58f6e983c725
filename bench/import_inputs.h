// CSV price files for timing quorvel-import: one combined file
// (date,open,high,low,close,volume,Name, sorted by name then date, as the
// free five-year files of an index come) and the same rows as one file per
// ticker (Date,Open,High,Low,Close,Adj Close,Volume). The default is 505
// tickers over five years of weekdays, 619,040 rows in all (the last ticker
// listed later than the rest).
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace import_inputs {

inline bool IsWeekday(int y, int m, int d) {
  // Sakamoto's method: 0 = Sunday.
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int yy = m < 3 ? y - 1 : y;
  const int w = (yy + yy / 4 - yy / 100 + yy / 400 + t[m - 1] + d) % 7;
  return w != 0 && w != 6;
}

inline int DaysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

inline std::string Code(int i) {
  std::string code;
  for (int n = i + 26 * 26; n > 0; n /= 26)
    code.insert(code.begin(), static_cast<char>('A' + n % 26));
  return code;
}

// Writes out/combined.csv and out/tickers/<CODE>.csv; false when a file
// cannot be written.
inline bool WriteInputs(const std::string& out, int tickers = 505, int years = 5) {
  std::vector<std::string> dates;
  for (int y = 2013; y < 2013 + years; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= DaysIn(y, m); ++d)
        if (IsWeekday(y, m, d)) {
          char text[48];
          std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
          dates.push_back(text);
        }
  // Five years: 1226 days a ticker and 90 fewer for the last, 619,040 rows.
  const std::size_t days = years == 5 ? 1226 : dates.size();
  const std::size_t lastDays = years == 5 && tickers == 505 ? days - 90 : days;
  std::filesystem::create_directories(out + "/tickers");
  std::FILE* combined = std::fopen((out + "/combined.csv").c_str(), "wb");
  if (!combined) return false;
  std::fputs("date,open,high,low,close,volume,Name\n", combined);
  unsigned seed = 12345;
  for (int t = 0; t < tickers; ++t) {
    const std::string code = Code(t);
    std::FILE* single = std::fopen((out + "/tickers/" + code + ".csv").c_str(), "wb");
    if (!single) return false;
    std::fputs("Date,Open,High,Low,Close,Adj Close,Volume\n", single);
    double price = 20 + t % 300;
    const std::size_t count = t == tickers - 1 ? lastDays : days;
    for (std::size_t d = dates.size() - count; d < dates.size(); ++d) {
      seed = seed * 1103515245 + 12345;
      const double open = price;
      price *= 1 + (static_cast<int>((seed >> 16) % 2001) - 1000) / 50000.0;
      const double high = std::max(open, price) * 1.004, low = std::min(open, price) * 0.996;
      const long volume = 100000 + static_cast<long>((seed >> 8) % 5000000);
      std::fprintf(combined, "%s,%.4f,%.4f,%.4f,%.4f,%ld,%s\n", dates[d].c_str(), open, high, low,
                   price, volume, code.c_str());
      std::fprintf(single, "%s,%.4f,%.4f,%.4f,%.4f,%.4f,%ld\n", dates[d].c_str(), open, high, low,
                   price, price * 0.97, volume);
    }
    std::fclose(single);
  }
  std::fclose(combined);
  return true;
}

}  // namespace import_inputs
