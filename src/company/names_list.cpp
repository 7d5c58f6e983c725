#include "company/names_list.h"

#include <memory>

#include "platform/dir_services.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "store/globals.h"

namespace {

constexpr int kFieldBudget = 50;
constexpr int kEchoEvery = 100;

bool IsSeparator(char c) {
  return c == ',' || c == '\t';
}

bool IsTaken(char c) {
  auto code = static_cast<unsigned char>(c);
  return code >= 32 && code <= 122 && c != ',' && c != '"';
}

void Append(std::string& text, char c, std::size_t maxLength) {
  if (IsTaken(c) && text.size() < maxLength) text.push_back(c);
}

// Reads one code part: up to its separator, while the shared budget lasts.
void ReadCodePart(TTextFile& file, std::string& code, int& counter) {
  while (counter < kFieldBudget && file.Result() == 0) {
    char c = file.ReadChar();
    ++counter;
    if (IsSeparator(c)) return;
    Append(code, c, TCodeItem::kCodeMax);
  }
}

}  // namespace

void ReadNamesList(TTextFile& file, TCollection<TCodeItem>& list) {
  int entryCount = 0;
  while (!file.Eof() && file.Result() == 0) {
    for (int read = 0; read < kFieldBudget && file.Result() == 0;) {
      ++read;
      if (file.ReadChar() == '"') break;
    }

    std::string code;
    int counter = 0;
    ReadCodePart(file, code, counter);
    ReadCodePart(file, code, counter);

    std::string name;
    if (file.Result() == 0 && counter < kFieldBudget) {
      // Bounded, as no real name is long: it may run on across line ends.
      for (std::size_t read = 0; !file.Eof() && read < TTextFile::kMaxLine; ++read) {
        char c = file.ReadChar();
        if (IsSeparator(c)) break;
        Append(name, c, TCodeItem::kNameMax);
      }
    }
    ++entryCount;
    if (file.Result() != 0) name.clear();
    if (entryCount % kEchoEvery == 0) Trace(code + "    " + name);
    list.Insert(std::make_shared<TCodeItem>(code, name));

    file.ReadChar();
    file.SkipLine();
  }
}

TCollection<TCodeItem> LoadNamesList(const TGlobals& settings) {
  // The file is looked up inside DataDir without regard to case; the whole
  // path is used (not cut), and an empty DataDir means the current directory.
  TCollection<TCodeItem> names{2000, 100};
  TTextFile file;
  std::string dir;
  if (ResolveDir(settings.DataDir, dir) != kDirOk) return names;
  if (OpenNoCaseIn(file, dir, settings.NamesFile) != 0) return names;
  ReadNamesList(file, names);
  file.Close();
  return names;
}

std::string FindCompanyName(const TCollection<TCodeItem>& names, std::string_view code) {
  if (code.empty()) return std::string();
  for (const auto& item : names) {
    if (item->Code && item->Code->find(code) != std::string::npos) return item->Name.value_or("");
  }
  return std::string();
}
