// The names list and the code list over any text: both end, keep their
// maxima and take only the characters they may take; a code listed from
// the day file finds its name as FindCompanyName gives it.
#include <string>

#include "company/code_list.h"
#include "company/names_list.h"
#include "fuzz/fuzz_check.h"
#include "platform/text_file.h"
#include "store/globals.h"
#include "support/recording_trace.h"

namespace {

bool Taken(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 32 && code <= 122 && c != ',' && c != '"' && c != '\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const int32_t floor = input.Word() * 10;
  const std::string text = input.Rest();
  TRecordingTrace trace;

  TGlobals globals;
  TCollection<TCodeItem> names{2000, 100};
  TTextFile file;
  file.OpenText(text);
  ReadNamesList(file, names);
  FUZZ_CHECK(file.Eof());
  // At most one entry per character read, and a trace line every 100th.
  FUZZ_CHECK(static_cast<std::size_t>(names.Count()) <= text.size() + 1);
  FUZZ_CHECK(trace.Lines.size() == static_cast<std::size_t>(names.Count()) / 100);
  for (const auto& item : names) {
    if (item->Code) {
      FUZZ_CHECK(!item->Code->empty() && item->Code->size() <= TCodeItem::kCodeMax);
      for (char c : *item->Code) FUZZ_CHECK(Taken(c));
    }
    if (item->Name) {
      FUZZ_CHECK(!item->Name->empty() && item->Name->size() <= TCodeItem::kNameMax);
      for (char c : *item->Name) FUZZ_CHECK(Taken(c));
    }
  }

  // The same text as a day file, listed without and with the names: the
  // same lines, each entry the code alone or the code, ten blanks and its
  // name, cut to 70 characters.
  globals.NewestDate = 19970102;
  globals.NamesFile.clear();
  file.OpenText(text);
  const std::vector<std::string> codes = ReadCodeList(file, floor, globals, names);
  FUZZ_CHECK(codes.size() <= 7000);
  globals.NamesFile = "NAMES.TXT";
  file.OpenText(text);
  const std::vector<std::string> entries = ReadCodeList(file, floor, globals, names);
  FUZZ_CHECK(entries.size() == codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    FUZZ_CHECK(!codes[i].empty() && codes[i].size() <= 10);
    const std::string expected = codes[i] + std::string(10, ' ') + FindCompanyName(names, codes[i]);
    FUZZ_CHECK(entries[i] == expected.substr(0, 70));
  }
  return 0;
}
