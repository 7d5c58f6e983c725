// The company record reader over any text: the line-at-a-time scan must
// give what the character scan gives (match, found code, position, I/O
// result) with both line scans, and the parse of a match must end. Taking
// the high and low beside the record must leave the record, the reader
// and the position after the parse as the plain parse leaves them.
#include <string>

#include "company/record_reader.h"
#include "fuzz/fuzz_check.h"
#include "platform/cpu_features.h"
#include "platform/text_file.h"

namespace {

struct TOutcome {
  bool Found;
  std::string FoundCode;
  int16_t IOResult;
  char LastChar;
  uint64_t Position;
  TCompanyRecord Record;
  char ParsedLastChar;  // after the parse
  uint64_t ParsedPosition;
};

template <class TFind>
TOutcome Run(const std::string& text, const std::string& code, int32_t date, TFind find,
             bool withHighLow = false) {
  TTextFile file;
  file.OpenText(text);
  TRecordReader reader(file);
  TOutcome outcome{};
  outcome.Found = find(reader, code);
  outcome.FoundCode = reader.FoundCode;
  outcome.IOResult = reader.IOResult;
  outcome.LastChar = reader.LastChar;
  outcome.Position = file.Position();
  THighLow range;
  if (outcome.Found && withHighLow) {
    ParseCompanyRecord(reader, date, outcome.Record, range);
    FUZZ_CHECK(range.High >= 0 && range.Low >= 0);
  } else if (outcome.Found) {
    ParseCompanyRecord(reader, date, outcome.Record);
  }
  outcome.ParsedLastChar = reader.LastChar;
  outcome.ParsedPosition = file.Position();
  return outcome;
}

void Same(const TOutcome& a, const TOutcome& b) {
  FUZZ_CHECK(a.Found == b.Found);
  FUZZ_CHECK(a.FoundCode == b.FoundCode);
  FUZZ_CHECK(a.IOResult == b.IOResult);
  FUZZ_CHECK(a.LastChar == b.LastChar);
  FUZZ_CHECK(a.Position == b.Position);
  FUZZ_CHECK(a.Record.Open == b.Record.Open && a.Record.Close == b.Record.Close);
  FUZZ_CHECK(a.Record.Volume == b.Record.Volume && a.Record.LineDate == b.Record.LineDate);
  FUZZ_CHECK(a.ParsedLastChar == b.ParsedLastChar && a.ParsedPosition == b.ParsedPosition);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  // The code: 1 to 12 characters taken from the front (so it can match).
  const std::size_t codeLength = 1 + input.Byte() % 12;
  std::string code;
  for (std::size_t i = 0; i < codeLength; ++i) code.push_back(static_cast<char>(input.Byte()));
  const int32_t date = 19970000 + input.Word() % 10000;
  const std::string text = input.Rest();

  const TOutcome reference = Run(text, code, date, FindCompanyRecordByCharacter);
  for (TVectorPath path : {TVectorPath::kWidest, TVectorPath::kSse2}) {
    SetVectorPath(path);
    Same(Run(text, code, date,
             [](TRecordReader& r, const std::string& c) { return FindCompanyRecord(r, c); }),
         reference);
  }
  SetVectorPath(TVectorPath::kWidest);
  Same(Run(text, code, date, FindCompanyRecordByCharacter, true), reference);
  return 0;
}
