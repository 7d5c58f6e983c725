// The record reader passes over whole lines in the file's buffer; these tests
// hold it to the character-by-character scan on texts made to break it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "company/record_reader.h"
#include "platform/cpu_features.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace {
constexpr std::size_t kBuffer = 64 * 1024;
constexpr int32_t kDay = 19970102;

// Codes that share first characters, long ones, and ones the scan treats
// specially (dropped characters, spaces, lower case, a comma, a line end).
const std::vector<std::string> kCodes = {"ABC",
                                         "ABD",
                                         "AB",
                                         "ABCD",
                                         "A",
                                         "B",
                                         "ZZV",
                                         "ABCDEFGHIJ",
                                         "ABCDEFGHIJK",
                                         "ABCDEFGHIJKL",
                                         "abc",
                                         " ABC",
                                         "A BC",
                                         "A\tBC",
                                         std::string("AB\x01") + "C",
                                         std::string("\xC4") + "ABC",
                                         "{ABC",
                                         "A,B",
                                         "",
                                         "ABC\r",
                                         "ABC\n"};

class TTextMaker {
 public:
  explicit TTextMaker(uint32_t seed) : rng_(seed) {}

  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }

  const std::string& Code() { return kCodes[static_cast<std::size_t>(Pick(kCodes.size()))]; }

  // A byte of any kind but Ctrl-Z, line ends included.
  char AnyByte() {
    static const char kAlphabet[] = {'A', 'B',  'C',  '1',  '.', ',',    ' ',    'z',
                                     '{', '\t', '\r', '\n', 0,   '\x7F', '\xC4', '\xFF'};
    return kAlphabet[Pick(sizeof kAlphabet)];
  }

  std::string LineEnd() {
    static const char* const kEnds[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n", ""};
    return Chance(70) ? "\r\n" : kEnds[Pick(6)];
  }

  std::string Fields() {
    switch (Pick(8)) {
      case 0:
        return "";  // the code alone
      case 1: {
        std::string bytes;
        for (int n = Pick(20); n > 0; --n) bytes += AnyByte();
        return bytes;
      }
      case 2:
        return "19970102";  // no comma after the code
      default:
        return "," + std::to_string(19970100 + Pick(4)) + "," + std::to_string(Pick(100)) + "." +
               std::to_string(Pick(1000)) + ",1,2," + std::to_string(Pick(100)) + "," +
               std::to_string(Pick(100000));
    }
  }

  std::string Line() {
    std::string line;
    if (Chance(10)) {
      for (int n = Pick(14); n > 0; --n) line += AnyByte();  // a code field of anything
    } else {
      line = Code();
    }
    return line + Fields() + LineEnd();
  }

  // Lines up to `size` bytes, the last one maybe cut; some texts with a
  // Ctrl-Z anywhere.
  std::string Text(std::size_t size) {
    std::string text;
    while (text.size() < size) text += Line();
    text.resize(size);
    if (size > 0 && Chance(20))
      text[static_cast<std::size_t>(Pick(static_cast<int>(size)))] = '\x1A';
    return text;
  }

 private:
  std::mt19937 rng_;
};

// Everything the two scans leave behind.
struct TState {
  bool Found = false;
  std::string FoundCode;
  char LastChar = 0;
  int32_t Counter = 0;
  int16_t IOResult = 0;
  uint64_t Position = 0;
  TCompanyRecord Record;

  bool operator==(const TState& o) const {
    return Found == o.Found && FoundCode == o.FoundCode && LastChar == o.LastChar &&
           Counter == o.Counter && IOResult == o.IOResult && Position == o.Position &&
           Record.Open == o.Record.Open && Record.Close == o.Record.Close &&
           Record.Volume == o.Record.Volume && Record.LineDate == o.Record.LineDate;
  }
};

std::ostream& operator<<(std::ostream& out, const TState& s) {
  return out << "found " << s.Found << " code " << testing::PrintToString(s.FoundCode) << " last "
             << int{s.LastChar} << " counter " << s.Counter << " result " << s.IOResult << " at "
             << s.Position << " values " << s.Record.Open << "/" << s.Record.Close << "/"
             << s.Record.Volume << "/" << s.Record.LineDate;
}

using TFind = bool (*)(TRecordReader&, std::string_view);

TState Find(TTextFile& file, TRecordReader& reader, TFind find, const std::string& code) {
  TState s;
  s.Found = find(reader, code);
  s.FoundCode = reader.FoundCode;
  s.LastChar = reader.LastChar;
  s.Counter = reader.Counter;
  s.Position = file.Position();
  if (s.Found) ParseCompanyRecord(reader, kDay, s.Record);
  s.IOResult = reader.IOResult;
  return s;
}

std::string Rest(TTextFile& file) {
  std::string rest;
  while (!file.Eof()) rest.push_back(file.ReadChar());
  return rest;
}

// Opens the text twice (from a file when `dir` is given, so that it is read
// in 64 KiB blocks), searches both for the same codes one after another,
// each search going on from where the last one stopped, and compares all
// they leave behind, then the rest of the text after one more line skip.
void ExpectSameScans(const std::string& text, const std::vector<std::string>& codes,
                     const TTempDir* dir) {
  TTextFile fast;
  TTextFile plain;
  if (dir) {
    dir->Write("day.txt", text);
    ASSERT_EQ(fast.Open(dir->File("day.txt")), 0);
    ASSERT_EQ(plain.Open(dir->File("day.txt")), 0);
  } else {
    fast.OpenText(text);
    plain.OpenText(text);
  }
  for (const std::string& code : codes) {
    TRecordReader fastReader(fast);
    TRecordReader plainReader(plain);
    const TState expected = Find(plain, plainReader, FindCompanyRecordByCharacter, code);
    const TState got = Find(fast, fastReader, FindCompanyRecord, code);
    ASSERT_EQ(got, expected) << "code " << testing::PrintToString(code);
  }
  fast.SkipLine();  // shows whether a CR read last takes the LF after it
  plain.SkipLine();
  ASSERT_EQ(fast.Position(), plain.Position());
  ASSERT_EQ(Rest(fast), Rest(plain));
}

// Each test runs with the widest vector instructions this processor has and
// with SSE2 ones.
class RecordReaderFastTest : public testing::TestWithParam<TVectorPath> {
 protected:
  void SetUp() override { SetVectorPath(GetParam()); }
  void TearDown() override { SetVectorPath(TVectorPath::kWidest); }
};

INSTANTIATE_TEST_SUITE_P(Scans, RecordReaderFastTest,
                         testing::Values(TVectorPath::kWidest, TVectorPath::kSse2),
                         [](const testing::TestParamInfo<TVectorPath>& info) {
                           return info.param == TVectorPath::kWidest ? "Widest" : "Sse2";
                         });

std::vector<std::string> SomeCodes(TTextMaker& maker) {
  std::vector<std::string> codes;
  for (int n = 1 + maker.Pick(4); n > 0; --n) codes.push_back(maker.Code());
  return codes;
}

TEST_P(RecordReaderFastTest, SameAsTheCharacterScanOnRandomTexts) {
  TTextMaker maker(20240517);
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE("text " + std::to_string(i));
    const std::string text = maker.Text(static_cast<std::size_t>(maker.Pick(600)));
    ASSERT_NO_FATAL_FAILURE(ExpectSameScans(text, SomeCodes(maker), nullptr));
  }
}

TEST_P(RecordReaderFastTest, SameAsTheCharacterScanAcrossBufferRefills) {
  TTempDir dir;
  TTextMaker maker(977);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("text " + std::to_string(i));
    // Odd lengths around one and two buffers.
    const std::size_t size =
        (i % 2 ? 2 : 1) * kBuffer - 300 + static_cast<std::size_t>(maker.Pick(600));
    ASSERT_NO_FATAL_FAILURE(ExpectSameScans(maker.Text(size), SomeCodes(maker), &dir));
  }
}

TEST_P(RecordReaderFastTest, EveryByteOfALineAtTheBufferBoundary) {
  // Lines of one kind, then the wanted ones after the first refill; a first
  // line of growing length moves the boundary through every byte of the
  // lines around it. The kinds: ordinary lines; lines whose code is followed
  // by the line end, so the skip runs on through the next line; lines with a
  // CR alone and a bare LF.
  TTempDir dir;
  const std::string lines[] = {"XYZ,19970102,1.000,2.000,3.000,4.000,5\r\n",
                               "XYZ,\r\nABC,19970102,1,2,3,4,5\r\n", "XYZ,19970102\rAB\n"};
  for (const std::string& line : lines) {
    for (std::size_t shift = 0; shift < 2 * line.size(); ++shift) {
      SCOPED_TRACE(testing::PrintToString(line) + " shift " + std::to_string(shift));
      std::string text = std::string(shift, 'Q') + "\r\n";
      while (text.size() < kBuffer + 200) text += line;
      text += "ABC,19970102,7,8,9,10,11\r\nABC,19970102,1,2,3,4,5";
      ASSERT_NO_FATAL_FAILURE(ExpectSameScans(text, {"ABC", "ABC", "AB", "ABC"}, &dir));
      // The text ending at the boundary, or one byte after it.
      ASSERT_NO_FATAL_FAILURE(ExpectSameScans(text.substr(0, kBuffer), {"ABC"}, &dir));
      ASSERT_NO_FATAL_FAILURE(ExpectSameScans(text.substr(0, kBuffer + 1), {"ABC"}, &dir));
    }
  }
}

TEST_P(RecordReaderFastTest, CtrlZEndsTheScanWhereverItIs) {
  TTempDir dir;
  std::string text;
  while (text.size() < kBuffer + 500) text += "XYZ,19970102,1,2,3,4,5\r\n";
  text += "ABC,19970102,1,2,3,4,5\r\n";
  for (std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{5000},
                         kBuffer - 1, kBuffer, kBuffer + 1, text.size() - 2}) {
    SCOPED_TRACE(at);
    std::string cut = text;
    cut[at] = '\x1A';
    ASSERT_NO_FATAL_FAILURE(ExpectSameScans(cut, {"ABC"}, &dir));
    TTextFile file;
    ASSERT_EQ(file.Open(dir.File("day.txt")), 0);
    TRecordReader reader(file);
    EXPECT_EQ(FindCompanyRecord(reader, "ABC"), at >= text.size() - 2) << "the Ctrl-Z was passed";
  }
}

TEST(TextFileBufferTest, BufferedRefillsAndConsumeReadsAsReadCharDoes) {
  TTempDir dir;
  dir.Write("t.txt", std::string(kBuffer - 1, 'x') + "\r\nab\r\nc");
  TTextFile file;
  EXPECT_TRUE(file.Buffered().empty());  // not open
  ASSERT_EQ(file.Open(dir.File("t.txt")), 0);
  const std::string_view block = file.Buffered();
  ASSERT_EQ(block.size(), kBuffer);
  EXPECT_EQ(block.back(), '\r');
  file.Consume(block.size());
  EXPECT_EQ(file.Position(), kBuffer);
  EXPECT_EQ(file.Buffered(), "\nab\r\nc");  // the next block
  // The LF belongs to the CR consumed last: the skip goes on to the next
  // line end, as after reading that CR with ReadChar.
  file.SkipLine();
  EXPECT_EQ(Rest(file), "c");
  EXPECT_TRUE(file.Buffered().empty());  // at the end

  // Consume(n) then SkipLine against n ReadChar calls then SkipLine.
  const std::string text = "a\r\nb\rc\n\n\r\r\nd";
  for (std::size_t n = 0; n <= text.size(); ++n) {
    TTextFile consumed;
    TTextFile read;
    consumed.OpenText(text);
    read.OpenText(text);
    consumed.Consume(n);
    for (std::size_t i = 0; i < n; ++i) read.ReadChar();
    consumed.SkipLine();
    read.SkipLine();
    EXPECT_EQ(Rest(consumed), Rest(read)) << n;
  }
}

TEST(TextFileBufferTest, FindLineEnd) {
  const std::string texts[] = {"",
                               "abc",
                               std::string(40, 'a') + "\r",
                               std::string(17, 'a') + "\n",
                               std::string(33, 'a') + "\x1A\r",
                               std::string("a\tb\x01") + "c" + std::string(20, 'd')};
  for (const std::string& text : texts) {
    const char* begin = text.data();
    const std::size_t expected = text.find_first_of(std::string("\r\n\x1A", 3));
    EXPECT_EQ(TTextFile::FindLineEnd(begin, begin + text.size()) - begin,
              static_cast<std::ptrdiff_t>(expected == std::string::npos ? text.size() : expected))
        << testing::PrintToString(text);
  }
}
}  // namespace
