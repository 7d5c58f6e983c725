// The session file "quorvel.ini": where the user was when the program last
// closed (the window, the last company and its view, the View toggles, the
// recent companies and data directories). It lives beside qv.dat in the
// start-up directory, is read after it and written when it is; qv.dat keeps
// its eight lines, so a copy of the program that knows nothing of sessions
// reads the same settings.
//
// The format is INI, as QSettings writes it:
//
//   [Window]
//   Geometry=120,80,1024,768        x, y, width, height of the normal window
//   Maximized=true
//   Screen=HDMI-1
//   [Chart]
//   Restore=true                    draw the last company at start
//   LastCompany=ABC
//   DayWidth=40
//   NewestDayInView=19970630
//   Labels=true
//   Crosshair=true
//   SmoothLines=true
//   LogPrices=false                 the upper chart on a logarithmic scale
//   PriceStyle=CloseLine            or OhlcBars, Candles
//   [Overlays]
//   MovingAverages=false
//   MovingAverageLengths=50,200     trading days, 2 to 1000 each
//   CompanyVsMarket=false
//   VolumeBars=false
//   [RecentCompanies]
//   1=ABC                           most recent first, up to nine
//   [RecentDataDirectories]
//   1=/home/ann/market              most recent first, up to five
//
// It is read by our own reader rather than by QSettings: like every file we
// read, only a regular file is opened, without blocking and within a size
// bound, and each line that does not hold what its key needs is passed over
// alone and named in one trace line. Keys we do not know are passed over
// silently, so a later version's additions do not count as damage. A value
// keeps its bytes (a path need not be UTF-8); backslash, control bytes and
// blanks at either end are written as escapes (\\, \n, \r, \t, \xHH).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kSessionFileName = "quorvel.ini";

// The names of the price styles in the file, by their number.
inline constexpr const char* kPriceStyleNames[] = {"CloseLine", "OhlcBars", "Candles"};

struct TSession {
  static constexpr std::size_t kMaxRecentCompanies = 9;
  static constexpr std::size_t kMaxRecentDataDirs = 5;
  static constexpr std::size_t kMaxFileSize = 64 * 1024;

  // The window.
  bool HasGeometry = false;
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  bool Maximized = true;
  std::string Screen;

  // The chart.
  bool Restore = true;
  std::string LastCompany;
  int16_t DayWidth = 0;         // 0: none kept
  int32_t NewestDayInView = 0;  // 0: none kept
  bool Labels = true;
  bool Crosshair = true;
  bool SmoothLines = true;
  bool LogPrices = false;
  // View > Price Style: 0 Close Line, 1 OHLC Bars, 2 Candles.
  int PriceStyle = 0;

  // The overlays.
  bool MovingAverages = false;
  std::array<int32_t, 2> AverageLengths{50, 200};
  bool CompanyVsMarket = false;
  bool VolumeBars = false;

  std::vector<std::string> RecentCompanies;
  std::vector<std::string> RecentDataDirs;

  bool operator==(const TSession&) const = default;
};

// What a read gave: the session (defaults where nothing valid was read) and
// the one trace line that says what was wrong, empty when nothing was.
struct TSessionRead {
  TSession Session;
  bool Found = false;  // a session file was there
  std::string Problem;
};

// Reads the session file at path. A missing file gives the defaults and no
// problem; a file that is not a regular one, cannot be read or is larger
// than kMaxFileSize is ignored whole.
TSessionRead ReadSession(const std::string& path);
// The session from the file's bytes, line by line.
TSessionRead ParseSession(std::string_view text);
// The bytes WriteSession writes.
std::string SessionText(const TSession& session);
// Written whole and atomically (the old file stays on failure).
bool WriteSession(const std::string& path, const TSession& session);

// A company code as kept: 1 to 19 printable characters without blanks, in
// upper case; empty when the text is none.
std::string SessionCode(std::string_view text);
// Puts item first in list, without a second copy, keeping at most max.
void AddRecent(std::vector<std::string>& list, const std::string& item, std::size_t max);
