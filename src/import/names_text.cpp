/*
 * Builds the names list from a CSV of companies and the list already there. WriteNamesList drives
 * it: it reads the CSV, has ParseNamesCsv make a map by normalised code, reads the old list if one
 * exists and has NamesListText merge the two. Each code asked for gets a fresh line, with empty
 * fields when its name is unknown, and replaces an old line of that code. A failed read ends the
 * work before the single write.
 */
#include "import/names_text.h"

#include <unistd.h>

#include <algorithm>

#include "import/bounded_read.h"
#include "import/csv_record.h"
#include "import/import_rules.h"
#include "platform/dir_services.h"
#include "platform/safe_file.h"
#include "platform/text_util.h"

namespace {

// Caps the CSV and the old list alike; 64 << 20 is 67108864 bytes.
constexpr std::size_t kMaxNamesCsv = 64 << 20;

// Makes header names comparable: "GICS Sector" and "gics_sector" both become "gicssector".
std::string Key(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ' && c != '_') key += LowerAscii(c);
  return key;
}

// Line breaks are dropped altogether, since one left in a name would split its entry into two
// lines.
std::string Clean(std::string_view text) {
  std::string clean;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"')
      clean += '\'';
    else if (c == ',' || c == '\t') {
      // "Apple, Inc." reads as "Apple Inc.", not "Apple  Inc.".
      if (!(i + 1 < text.size() && text[i + 1] == ' ')) clean += ' ';
    } else if (c != '\r' && c != '\n')
      clean += c;
  }
  return clean;
}

// The code of a names-list line: the text between its first two quotes.
std::string_view ListedCode(std::string_view line) {
  const std::size_t open = line.find('"');
  // A line without two quotes has an empty code; NamesListText keeps such a line and sorts it to
  // the front.
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return {};
  return line.substr(open + 1, close - open - 1);
}

}  // namespace

std::unordered_map<std::string, TCompanyName> ParseNamesCsv(std::string_view text) {
  std::unordered_map<std::string, TCompanyName> names;
  text = WithoutBom(text);
  const TCsvSplitter splitter(DetectSeparator(text));
  TCsvRecord record;
  int code = -1, name = -1, sector = -1;
  bool header = true;
  while (!text.empty()) {
    const std::size_t used = splitter.Split(text, true, record);
    text.remove_prefix(used);
    // Comes before the header test, so that blank lines at the top are not taken for the header.
    if (record.Empty()) continue;
    if (header) {
      header = false;
      for (std::size_t i = 0; i < record.Size(); ++i) {
        const std::string key = Key(record.Field(i));
        const int index = static_cast<int>(i);
        // The first matching column wins, as the index is set only while it is negative.
        if (code < 0 && (key == "symbol" || key == "ticker" || key == "code")) code = index;
        if (name < 0 && (key == "name" || key == "security" || key == "company")) name = index;
        if (sector < 0 && (key == "sector" || key == "gicssector" || key == "industry"))
          sector = index;
      }
      // Both indexes are used unchecked for the rows below, so the reading ends here;
      // WriteNamesList treats the empty map as a failure.
      if (code < 0 || name < 0) return names;
      continue;
    }
    const std::string normal = NormalCode(record.Field(static_cast<std::size_t>(code)));
    if (normal.empty()) continue;
    TCompanyName entry{
        std::string(record.Field(static_cast<std::size_t>(name))),
        sector < 0 ? std::string() : std::string(record.Field(static_cast<std::size_t>(sector)))};
    // try_emplace leaves an existing entry alone, so the first row for a code is kept.
    names.try_emplace(normal, std::move(entry));
  }
  return names;
}

std::string NamesListLine(std::string_view code, const TCompanyName& name) {
  return "\"" + std::string(code) + "\",\"\",\"" + Clean(name.Name) + "\",\"" + Clean(name.Sector) +
         "\"\r\n";
}

std::string NamesListText(const std::vector<std::string>& codes,
                          const std::unordered_map<std::string, TCompanyName>& names,
                          std::string_view oldText) {
  std::vector<std::pair<std::string, std::string>> lines;  // code, line
  std::vector<std::string> sorted = codes;
  // The binary_search over the old lines below relies on this order.
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& code : sorted) {
    const auto found = names.find(code);
    lines.emplace_back(code,
                       NamesListLine(code, found == names.end() ? TCompanyName{} : found->second));
  }
  std::size_t start = 0;
  while (start < oldText.size()) {
    std::size_t stop = oldText.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) stop = oldText.size();
    const std::string_view line = oldText.substr(start, stop - start);
    start = stop + 1;
    // CR LF counts as one line end, and a lone CR or LF also ends a line.
    if (stop < oldText.size() && oldText[stop] == '\r' && start < oldText.size() &&
        oldText[start] == '\n')
      ++start;
    const std::string code(ListedCode(line));
    if (line.empty() || std::binary_search(sorted.begin(), sorted.end(), code)) continue;
    lines.emplace_back(code, std::string(line) + "\r\n");
  }
  // Stable, so that old lines sharing a code stay in the order they had.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  for (const auto& line : lines) text += line.second;
  return text;
}

bool WriteNamesList(const std::string& namesCsv, const std::vector<std::string>& codes,
                    const std::string& outDir, std::string& why) {
  std::string csv;
  if (!ReadBounded(namesCsv, kMaxNamesCsv, "too large for a names list", csv, why)) return false;
  const auto names = ParseNamesCsv(csv);
  if (names.empty()) {
    why = "no Symbol and Name columns";
    return false;
  }
  const std::string path = PathIn(outDir, TDirIndex(outDir).Resolve(kNamesListName));
  std::string oldText;
  // A missing list is fine and leaves oldText empty. One that exists but cannot be read must stop
  // the work, or the write would lose the lines it holds.
  if (::access(path.c_str(), F_OK) == 0 &&
      !ReadBounded(path, kMaxNamesCsv, "too large for a names list", oldText, why)) {
    why = path + ": " + why;
    return false;
  }
  if (WriteFileAtomically(path, NamesListText(codes, names, oldText))) return true;
  why = path + ": could not be written";
  return false;
}
