/*
 * Turns the bytes of the session file into a TSession and a TSession back into text. ReadSession
 * loads a bounded number of bytes and passes them to ParseSession, which walks the lines,
 * remembers the current section, undoes the escapes and lets ReadKey check and store each value.
 * The entries of the recent lists gather by number in TRecentLists and become vectors only after
 * the last line. A bad line does not stop the reading: its number goes into the one Problem text.
 * SessionText writes the key names ReadKey compares and the escapes Unescape undoes, so a change
 * on one side needs its match on the other.
 */
#include "store/session_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/safe_file.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "store/average_length.h"
#include "store/company_chart.h"
#include "store/dates.h"
#include "store/globals.h"

namespace {

constexpr std::size_t kMaxCode = TCompanyChart::kCodeMax;
constexpr std::size_t kMaxScreenName = 200;
// Bounds X and Y on both sides of zero; a width or height runs from 1 up to the same figure.
constexpr int32_t kMaxCoordinate = 100000;
constexpr std::size_t kMaxNamedLines = 10;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Takes either case and gives -1 for anything else, the same -1 that Unescape uses for a digit
// missing at the end of the text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes an escaped value stands for; false for a broken escape or a
// zero byte, which no path or code holds.
bool Unescape(std::string_view text, std::string& value) {
  value.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      if (++i == text.size()) return false;
      switch (text[i]) {
        case '\\':
          c = '\\';
          break;
        case 'n':
          c = '\n';
          break;
        case 'r':
          c = '\r';
          break;
        case 't':
          c = '\t';
          break;
        case 'x': {
          const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
          const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
          if (high < 0 || low < 0) return false;
          c = static_cast<char>(high * 16 + low);
          // Only the two digits are skipped here; the loop's own step passes the second one. In
          // "\x20" i stands on the x, ends on the 0, and the digits give 2 * 16 + 0 = 32, a blank.
          i += 2;
          break;
        }
        default:
          return false;
      }
    }
    // Tested after the escapes are undone, so a raw zero byte and a written \x00 are refused
    // alike.
    if (c == '\0') return false;
    value += c;
  }
  return true;
}

// The inverse of Unescape for any value without a zero byte. Bytes from 128 up pass through
// unchanged, which keeps a path that is not UTF-8 intact.
std::string Escape(std::string_view value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Unsigned, because where char is signed a byte from 128 up would be negative, count as a
    // control byte and give a negative index into kHex.
    const auto c = static_cast<unsigned char>(value[i]);
    // Only blanks at the ends need an escape, since ParseSession trims the value before undoing
    // the escapes; blanks inside survive as they are.
    const bool edgeBlank = (c == ' ') && (i == 0 || i + 1 == value.size());
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c < 32 || c == 127 || edgeBlank) {
      text += "\\x";
      // The high half of the byte, then the low half: 27 gives 27 >> 4 = 1 and 27 & 15 = 11,
      // written \x1B.
      text += kHex[c >> 4];
      text += kHex[c & 15];
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// Ignores case. Any other word leaves value untouched, so the setting keeps what it had.
bool ParseBool(std::string_view text, bool& value) {
  if (EqualsNoCase(text, "true")) {
    value = true;
    return true;
  }
  if (EqualsNoCase(text, "false")) {
    value = false;
    return true;
  }
  return false;
}

// Both bounds are allowed, and value is written only on success. A leading blank is refused here
// rather than left to ParseInt32.
bool ParseInRange(std::string_view text, int32_t low, int32_t high, int32_t& value) {
  int32_t number = 0;
  if (text.empty() || text.front() == ' ' || !ParseInt32(text, number)) return false;
  if (number < low || number > high) return false;
  value = number;
  return true;
}

bool ParseGeometry(std::string_view text, TSession& session) {
  int32_t parts[4] = {};
  for (int i = 0; i < 4; ++i) {
    // The fourth part is all the text that remains, so surplus text is not dropped but goes to
    // ParseInRange with the number.
    const std::size_t comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return false;
    const bool size = i >= 2;
    if (!ParseInRange(Trim(text.substr(0, comma)), size ? 1 : -kMaxCoordinate, kMaxCoordinate,
                      parts[i]))
      return false;
    // No comma follows the last part, so comma + 1 would pass the end of the text; the limit keeps
    // remove_prefix within its precondition.
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  // Reached only when all four parts are good, so a half-valid line never mixes its figures with
  // the old ones.
  session.X = parts[0];
  session.Y = parts[1];
  session.Width = parts[2];
  session.Height = parts[3];
  session.HasGeometry = true;
  return true;
}

// "50,200": both lengths, or neither.
bool ParseLengths(std::string_view text, std::array<int32_t, 2>& lengths) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  std::array<int32_t, 2> read{};
  if (!ParseInRange(Trim(text.substr(0, comma)), kMinAverageLength, kMaxAverageLength, read[0]) ||
      !ParseInRange(Trim(text.substr(comma + 1)), kMinAverageLength, kMaxAverageLength, read[1]))
    return false;
  lengths = read;
  return true;
}

bool IsDate(int32_t date) {
  std::string month, weekday;
  DateNames(date, month, weekday);
  return !weekday.empty();
}

// The recent lists as read: by their number, put in order at the end.
struct TRecentLists {
  std::map<int32_t, std::string> Companies;
  std::map<int32_t, std::string> DataDirs;
};

// One key of a known section; false when its value is not what the key needs.
bool ReadKey(std::string_view section, std::string_view key, const std::string& value, TSession& s,
             TRecentLists& recent) {
  if (section == "Window") {
    if (key == "Geometry") return ParseGeometry(value, s);
    if (key == "Maximized") return ParseBool(value, s.Maximized);
    if (key == "Screen") {
      if (value.size() > kMaxScreenName) return false;
      s.Screen = value;
      return true;
    }
  } else if (section == "Chart") {
    if (key == "Restore") return ParseBool(value, s.Restore);
    if (key == "Labels") return ParseBool(value, s.Labels);
    if (key == "Crosshair") return ParseBool(value, s.Crosshair);
    if (key == "SmoothLines") return ParseBool(value, s.SmoothLines);
    if (key == "LogPrices") return ParseBool(value, s.LogPrices);
    if (key == "PriceStyle") {
      for (int style = 0; style < 3; ++style)
        if (value == kPriceStyleNames[style]) {
          s.PriceStyle = style;
          return true;
        }
      return false;
    }
    if (key == "LastCompany") {
      s.LastCompany = SessionCode(value);
      return !s.LastCompany.empty();
    }
    if (key == "DayWidth") {
      int32_t width = 0;
      // A zoom may take it to a quarter of the widest window.
      if (!ParseInRange(value, 1, INT16_MAX, width)) return false;
      // The cast loses nothing, as the range above ends at INT16_MAX.
      s.DayWidth = static_cast<int16_t>(width);
      return true;
    }
    if (key == "NewestDayInView") {
      int32_t date = 0;
      // The range alone would let 19971350 through, so the date must also get a weekday name from
      // DateNames.
      if (!ParseInRange(value, 1, 99991231, date) || !IsDate(date)) return false;
      s.NewestDayInView = date;
      return true;
    }
  } else if (section == "Overlays") {
    if (key == "MovingAverages") return ParseBool(value, s.MovingAverages);
    if (key == "CompanyVsMarket") return ParseBool(value, s.CompanyVsMarket);
    if (key == "VolumeBars") return ParseBool(value, s.VolumeBars);
    if (key == "MovingAverageLengths") return ParseLengths(value, s.AverageLengths);
  } else if (section == "RecentCompanies" || section == "RecentDataDirectories") {
    const bool companies = section == "RecentCompanies";
    const auto max = static_cast<int32_t>(companies ? TSession::kMaxRecentCompanies
                                                    : TSession::kMaxRecentDataDirs);
    int32_t number = 0;
    if (!ParseInRange(key, 1, max, number)) return true;  // not one of ours
    if (companies) {
      const std::string code = SessionCode(value);
      if (code.empty()) return false;
      recent.Companies[number] = code;
    } else {
      if (value.empty() || value.size() > TGlobals::kPathMax) return false;
      recent.DataDirs[number] = value;
    }
  }
  // Unknown sections and keys end here and count as good. ParseSession has already undone the
  // escapes by then, so a broken escape is reported even under an unknown key.
  return true;
}

// Walks the map in rising number, closes gaps and keeps the first of equal entries: 1=ABC, 3=XYZ,
// 4=ABC gives ABC, XYZ.
std::vector<std::string> InOrder(const std::map<int32_t, std::string>& byNumber, std::size_t max) {
  std::vector<std::string> list;
  for (const auto& entry : byNumber)
    if (std::find(list.begin(), list.end(), entry.second) == list.end())
      list.push_back(entry.second);
  if (list.size() > max) list.resize(max);
  return list;
}

// With twelve bad lines the text names the first ten and ends "and 2 more ignored".
std::string BadLinesText(const std::vector<int>& lines) {
  std::string text = std::string(kSessionFileName) + (lines.size() == 1 ? ": line " : ": lines ");
  for (std::size_t i = 0; i < lines.size() && i < kMaxNamedLines; ++i)
    text += (i ? ", " : "") + std::to_string(lines[i]);
  if (lines.size() > kMaxNamedLines)
    text += " and " + std::to_string(lines.size() - kMaxNamedLines) + " more";
  return text + " ignored";
}

}  // namespace

std::string SessionCode(std::string_view text) {
  // A text that is too long or holds a forbidden character is refused whole, never shortened,
  // since a cut code could be that of another company.
  if (text.empty() || text.size() > kMaxCode) return {};
  std::string code;
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) >= 127) return {};
    code += UpperAscii(c);
  }
  return code;
}

// The old copy goes before the insert, so adding an item already in a full list pushes nothing
// out. The item must not be a reference into the list itself, because the removal moves the
// elements it would refer to.
void AddRecent(std::vector<std::string>& list, const std::string& item, std::size_t max) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
  list.insert(list.begin(), item);
  if (list.size() > max) list.resize(max);
}

TSessionRead ParseSession(std::string_view text) {
  TSessionRead read;
  read.Found = true;
  TRecentLists recent;
  std::vector<int> badLines;
  std::string section;
  std::string value;
  int number = 0;
  while (!text.empty()) {
    // Blank lines and comments count too, so the number matches what a text editor shows.
    ++number;
    // A last line without a newline gives npos, which the limit turns into the rest of the text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Must come before Trim, which removes only blanks and tabs; a carriage return left in place
    // would hide the closing bracket or become part of the value.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) {
        badLines.push_back(number);
        section.clear();  // what follows belongs to no section we know
      } else {
        section = line.substr(1, line.size() - 2);
      }
      continue;
    }
    // The first equals sign divides the line, so a value such as a path may hold more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0 ||
        !Unescape(Trim(line.substr(equals + 1)), value) ||
        !ReadKey(section, Trim(line.substr(0, equals)), value, read.Session, recent))
      badLines.push_back(number);
  }
  read.Session.RecentCompanies = InOrder(recent.Companies, TSession::kMaxRecentCompanies);
  read.Session.RecentDataDirs = InOrder(recent.DataDirs, TSession::kMaxRecentDataDirs);
  if (!badLines.empty()) read.Problem = BadLinesText(badLines);
  return read;
}

TSessionRead ReadSession(const std::string& path) {
  TSessionRead read;
  const int fd = OpenRegularFile(path);
  // The one case that leaves Found false.
  if (fd == -ENOENT) return read;
  const std::string name = kSessionFileName;
  read.Found = true;
  if (fd == kNotRegular) {
    read.Problem = name + ": not a regular file, ignored";
    return read;
  }
  if (fd < 0) {
    read.Problem = name + ": cannot be read, ignored";
    return read;
  }
  // The extra byte tells a full file from an oversized one: 65536 bytes are accepted, while a
  // longer file fills all 65537 and is refused without reading the rest.
  std::string bytes(TSession::kMaxFileSize + 1, '\0');
  std::size_t size = 0;
  bool failed = false;
  while (size < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
    // An interrupted read is tried again, and a short one just continues the loop; only 0 or a
    // real error ends it.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed = true;
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (failed) {
    read.Problem = name + ": cannot be read, ignored";
    return read;
  }
  if (size > TSession::kMaxFileSize) {
    read.Problem =
        name + ": larger than " + std::to_string(TSession::kMaxFileSize) + " bytes, ignored";
    return read;
  }
  // Cuts off the unused zero bytes, which ParseSession would otherwise take for text.
  bytes.resize(size);
  return ParseSession(bytes);
}

std::string SessionText(const TSession& s) {
  auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
  std::string text = "[Window]\n";
  if (s.HasGeometry)
    text += "Geometry=" + std::to_string(s.X) + "," + std::to_string(s.Y) + "," +
            std::to_string(s.Width) + "," + std::to_string(s.Height) + "\n";
  text += "Maximized=" + flag(s.Maximized) + "\n";
  if (!s.Screen.empty()) text += "Screen=" + Escape(s.Screen) + "\n";
  text += "\n[Chart]\nRestore=" + flag(s.Restore) + "\n";
  // Empty or zero values are left out here and below, because ReadKey refuses them and the next
  // read would report the line.
  if (!s.LastCompany.empty()) text += "LastCompany=" + Escape(s.LastCompany) + "\n";
  if (s.DayWidth > 0) text += "DayWidth=" + std::to_string(s.DayWidth) + "\n";
  if (s.NewestDayInView > 0) text += "NewestDayInView=" + std::to_string(s.NewestDayInView) + "\n";
  text += "Labels=" + flag(s.Labels) + "\nCrosshair=" + flag(s.Crosshair) + "\n";
  text += "SmoothLines=" + flag(s.SmoothLines) + "\n";
  text += "LogPrices=" + flag(s.LogPrices) + "\n";
  // The clamp keeps the index within the three names, whatever number the session holds.
  text += std::string("PriceStyle=") + kPriceStyleNames[std::clamp(s.PriceStyle, 0, 2)] + "\n";
  text += "\n[Overlays]\nMovingAverages=" + flag(s.MovingAverages) + "\n";
  text += "MovingAverageLengths=" + std::to_string(s.AverageLengths[0]) + "," +
          std::to_string(s.AverageLengths[1]) + "\n";
  text +=
      "CompanyVsMarket=" + flag(s.CompanyVsMarket) + "\nVolumeBars=" + flag(s.VolumeBars) + "\n";
  auto list = [&text](const char* name, const std::vector<std::string>& items) {
    if (items.empty()) return;
    text += std::string("\n[") + name + "]\n";
    // Numbered from 1, the lowest number ReadKey accepts; vector order thus comes back through
    // InOrder.
    for (std::size_t i = 0; i < items.size(); ++i)
      text += std::to_string(i + 1) + "=" + Escape(items[i]) + "\n";
  };
  list("RecentCompanies", s.RecentCompanies);
  list("RecentDataDirectories", s.RecentDataDirs);
  return text;
}

bool WriteSession(const std::string& path, const TSession& session) {
  return WriteFileAtomically(path, SessionText(session));
}
