// The settings file over any text: the read ends, keeps the texts'
// maxima, and traces one line for each value it had to reset; what it read,
// written back and read again, gives the same values without a trace line.
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/text_file.h"
#include "store/globals.h"
#include "store/settings.h"
#include "support/recording_trace.h"

namespace {

struct TValues {
  int32_t PeriodFrom, PeriodTo, NewestDate, OldestDate;
  std::string DataExt, DataDir, NamesFile;
  bool operator==(const TValues&) const = default;
};

TValues Read(const std::string& text, std::size_t& traced) {
  TRecordingTrace trace;
  TGlobals g;
  g.ResetSettings();
  TTextFile file;
  file.OpenText(text);
  ReadSettingsFrom(file, g);
  traced = trace.Lines.size();
  FUZZ_CHECK(g.DataExt.size() <= TGlobals::kDataExtMax);
  FUZZ_CHECK(g.DataDir.size() <= TGlobals::kDataDirMax);
  FUZZ_CHECK(g.NamesFile.size() <= TGlobals::kNamesFileMax);
  return {g.PeriodFrom, g.PeriodTo, g.NewestDate, g.OldestDate, g.DataExt, g.DataDir, g.NamesFile};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t traced = 0;
  const TValues first = Read(text, traced);
  FUZZ_CHECK(traced <= 7);

  TGlobals g;
  g.PeriodFrom = first.PeriodFrom;
  g.PeriodTo = first.PeriodTo;
  g.NewestDate = first.NewestDate;
  g.OldestDate = first.OldestDate;
  g.DataExt = first.DataExt;
  g.DataDir = first.DataDir;
  g.NamesFile = first.NamesFile;
  // A Ctrl-Z in a text ends the file there when it is read back: such a
  // text cannot come back the same.
  for (const std::string* t : {&g.DataExt, &g.DataDir, &g.NamesFile})
    if (t->find('\x1a') != std::string::npos) return 0;
  std::size_t tracedAgain = 0;
  const TValues again = Read(SettingsText(g), tracedAgain);
  FUZZ_CHECK(tracedAgain == 0);
  FUZZ_CHECK(again == first);
  return 0;
}
