/*
 * Checks the search for a company's line in a day file and the parsing of the fields after its
 * code. The two steps share one reader: the find leaves the file just behind the code, and the
 * parse goes on from that point, so it may run only after a match and on the same reader. Prices
 * are held in thousandths, so 1.250 is 1250. Tables of short texts cover odd, cut and overlong
 * fields; the remaining tests cover file positions, read errors and texts larger than the buffer.
 */
#include "company/record_reader.h"

#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace {
// A line's date is compared by its last five digits, here 70102. So 19870102 and 970102 count as
// this day too, while 19970101 does not and loses its volume.
constexpr int32_t kDay = 19970102;
const std::string kOther = "XYZ,19970102,9.000,9.000,9.000,9.000,999\r\n";

struct TResult {
  bool Found = false;
  std::string FoundCode;
  TCompanyRecord Record;
  int16_t IOResult = 0;
  uint64_t Position = 0;  // after the find
};

// Each call makes a new reader but goes on from where the file stands, so a second call on the
// same file does not see earlier lines again.
TResult FindAndParse(TTextFile& file, const std::string& code, int32_t date) {
  TRecordReader reader(file);
  TResult result;
  result.Found = FindCompanyRecord(reader, code);
  result.FoundCode = reader.FoundCode;
  // Taken before the parse, which moves the file on.
  result.Position = file.Position();
  // Without a match the record keeps its defaults, which the tables expect to be zeros.
  if (result.Found) ParseCompanyRecord(reader, date, result.Record);
  // Read last, so that it covers errors from both the find and the parse.
  result.IOResult = reader.IOResult;
  return result;
}

TResult FindAndParse(const std::string& text, const std::string& code, int32_t date) {
  TTextFile file;
  file.OpenText(text);
  return FindAndParse(file, code, date);
}

// What the parse leaves behind: the record, the reader's state and where
// the file stands.
struct TAfterParse {
  TCompanyRecord Record;
  char LastChar = 0;
  int32_t Counter = 0;
  int16_t IOResult = 0;
  uint64_t Position = 0;
  bool operator==(const TAfterParse& o) const {
    return Record.Open == o.Record.Open && Record.Close == o.Record.Close &&
           Record.Volume == o.Record.Volume && Record.LineDate == o.Record.LineDate &&
           LastChar == o.LastChar && Counter == o.Counter && IOResult == o.IOResult &&
           Position == o.Position;
  }
};

// Runs the parse with or without the high and low, chosen by whether highLow is null, so that the
// two overloads can be compared on the same text. Without a match nothing is parsed, but the
// reader's state and the file position are still reported.
TAfterParse ParseAfterFind(const std::string& text, const std::string& code, THighLow* highLow) {
  TTextFile file;
  file.OpenText(text);
  TRecordReader reader(file);
  TAfterParse after;
  if (FindCompanyRecord(reader, code)) {
    if (highLow) {
      ParseCompanyRecord(reader, kDay, after.Record, *highLow);
    } else {
      ParseCompanyRecord(reader, kDay, after.Record);
    }
  }
  after.LastChar = reader.LastChar;
  after.Counter = reader.Counter;
  after.IOResult = reader.IOResult;
  after.Position = file.Position();
  return after;
}

TEST(RecordReaderTest, Cases) {
  struct Case {
    const char* name;
    std::string text;
    std::string code;
    bool found;
    int32_t open, close, volume, lineDate;
    int32_t date = kDay;
  };
  // 19970102 read as a price is 19970102000 thousandths, which wraps to -1504734480 in 32 bits.
  // The 12-character code case gets there because the parse starts inside the code: its remainder
  // is taken as the date, and the real date as the open price.
  const int32_t wrapped = static_cast<int32_t>(int64_t{19970102} * 1000);  // 32-bit wrap
  // Record prices take any character as its value minus 48. In "1.2a" the letter counts as 49,
  // giving (12 * 10 + 49) * 10 = 1690; in the line that is read on, CR and LF count as -35 and
  // -38, giving -288 * 1000. A date or price that the text ends in is dropped, so a close cut at
  // "1.28" stays 0, whereas a volume is kept without a line end.
  const Case cases[] = {
      {"the example line", kOther + "ABC,19970102,1.250,1.300,1.200,1.285,4567\r\n", "ABC", true,
       1250, 1285, 4567, kDay},
      {"prices 1.25 and 1", "ABC,19970102,1.25,x,x,1,7\r\n", "ABC", true, 1250, 1000, 7, kDay},
      {"prices 1.2 and 1.2567", "ABC,19970102,1.2,x,x,1.2567,7\r\n", "ABC", true, 1200, 1256, 7,
       kDay},
      {"price 0.005", "ABC,19970102,0.005,,,0.005,7\r\n", "ABC", true, 5, 5, 7, kDay},
      {"no digit test in prices", "ABC,19970102, 1.25,x,x,1.2a,7\r\n", "ABC", true,
       ((((' ' - 48) * 10 + 1) * 10 + 2) * 10 + 5) * 10, (12 * 10 + 49) * 10, 7, kDay},
      {"date 97/01/02", "ABC,97/01/02,1.25,x,x,1.3,4567\r\n", "ABC", true, 1250, 1300, 4567,
       970102},
      {"another day keeps prices, not volume", "ABC,19970101,1.25,x,x,1.3,4567\r\n", "ABC", true,
       1250, 1300, 0, 19970101},
      {"only the last five date digits count", "ABC,19870102,1,x,x,2,45\r\n", "ABC", true, 1000,
       2000, 45, 19870102},
      {"volume 4567.5", "ABC,19970102,1,x,x,2,4567.5\r\n", "ABC", true, 1000, 2000, 4567, kDay},
      {"empty volume", "ABC,19970102,1,x,x,2,\r\n", "ABC", true, 1000, 2000, 0, kDay},
      {"a date over 32 bits gives 0", "ABC,29970102999,1,x,x,2,45\r\n", "ABC", true, 1000, 2000, 0,
       0},
      {"lower-case code never matches", "abc,19970102,1,x,x,2,3\r\n", "ABC", false, 0, 0, 0, 0},
      {"a later line matches after a lower-case one",
       "abc,19970102,1,x,x,2,3\r\nABC,19970102,4,x,x,5,6\r\n", "ABC", true, 4000, 5000, 6, kDay},
      {"12-character code: parsing starts inside field 1",
       "ABCDEFGHIJKL,19970102,1.250,1.300,1.200,1.285,4567\r\n", "ABCDEFGHIJ", true, wrapped, 1200,
       0, 0},
      {"a selected code is cut to 10 characters", "ABCDEFGHIJ,19970102,1,x,x,2,3\r\n",
       "ABCDEFGHIJKL", true, 1000, 2000, 3, kDay},
      {"a longer code does not match its first part", "ABCD,19970102,1,x,x,2,3\r\n", "ABC", false,
       0, 0, 0, 0},
      {"control and 8-bit characters are dropped from the code",
       "\tA\x01"
       "B{\xC4"
       "C,19970102,1,x,x,2,3\r\n",
       "ABC", true, 1000, 2000, 3, kDay},
      {"a space stays in the code", " ABC,19970102,1,x,x,2,3\r\n", "ABC", false, 0, 0, 0, 0},
      {"last line without a line end", kOther + "ABC,19970102,1.250,1.300,1.200,1.285,4567", "ABC",
       true, 1250, 1285, 4567, kDay},
      {"bare LF lines", "XYZ,19970102,9,9,9,9,9\nABC,19970102,1,x,x,2,3\n", "ABC", true, 1000, 2000,
       3, kDay},
      {"CR-only lines", "XYZ,19970102,9,9,9,9,9\rABC,19970102,1,x,x,2,3\r", "ABC", true, 1000, 2000,
       3, kDay},
      {"Ctrl-Z ends the text before the company",
       kOther + "\x1A"
                "ABC,19970102,1,x,x,2,3\r\n",
       "ABC", false, 0, 0, 0, 0},
      {"Ctrl-Z ends the volume",
       "ABC,19970102,1,x,x,2,45\x1A"
       "67\r\n",
       "ABC", true, 1000, 2000, 45, kDay},
      // A short line is read on into the next one: line ends separate no fields.
      {"too few commas read on", "ABC,19970102,1\r\n,x,x,2,3\r\n", "ABC", true,
       ((1 * 10 + '\r' - 48) * 10 + '\n' - 48) * 1000, 2000, 3, kDay},
      // Cut short by the end of the text.
      {"cut inside the code", "AB", "ABC", false, 0, 0, 0, 0},
      {"cut after the code", "ABC", "ABC", true, 0, 0, 0, 0},
      {"cut inside the date", "ABC,1997", "ABC", true, 0, 0, 0, 0},
      {"cut inside the open price", "ABC,19970102,1.2", "ABC", true, 0, 0, 0, kDay},
      {"cut inside field 4", "ABC,19970102,1.25,1.3", "ABC", true, 1250, 0, 0, kDay},
      {"cut inside field 5", "ABC,19970102,1.25,1.3,1.2", "ABC", true, 1250, 0, 0, kDay},
      {"cut inside the close price", "ABC,19970102,1.25,1.3,1.2,1.28", "ABC", true, 1250, 0, 0,
       kDay},
      {"cut before the volume", "ABC,19970102,1.25,1.3,1.2,1.285,", "ABC", true, 1250, 1285, 0,
       kDay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Taking the high and low beside the record changes nothing of it.
    THighLow range;
    // Both sides use kDay whatever date the case names; only their equality matters here.
    EXPECT_TRUE(ParseAfterFind(c.text, c.code, &range) == ParseAfterFind(c.text, c.code, nullptr));
    const TResult r = FindAndParse(c.text, c.code, c.date);
    ASSERT_EQ(r.Found, c.found) << r.FoundCode;
    // Running out of text, even in the middle of a field, is not an I/O error.
    EXPECT_EQ(r.IOResult, 0);
    EXPECT_EQ(r.Record.Open, c.open);
    EXPECT_EQ(r.Record.Close, c.close);
    EXPECT_EQ(r.Record.Volume, c.volume);
    EXPECT_EQ(r.Record.LineDate, c.lineDate);
  }
}

TEST(RecordReaderTest, TheHighAndLowAreTakenStrictlyBesideTheRecord) {
  struct Case {
    const char* name;
    std::string fields;  // fields 4 and 5 and what follows
    int32_t high, low;
  };
  // Unlike the record's prices, a malformed high or low gives 0 instead of an odd number. The
  // upper limit is exact: 2147483.647 is INT32_MAX thousandths and is kept, while 2147484 would be
  // 2147484000 and gives 0. Each field is judged alone, so a bad high leaves a good low in place.
  const Case cases[] = {
      {"the example line", "1.300,1.200,1.285,4567\r\n", 1300, 1200},
      {"whole dollars and one decimal", "2,1.5,1.7,1\r\n", 2000, 1500},
      {"decimals after the third are ignored", "1.2567,0.0051,1,1\r\n", 1256, 5},
      {"empty fields", ",,1.285,4567\r\n", 0, 0},
      {"a letter, a blank, a second point", "1.3x, 1.2,1,1\r\n", 0, 0},
      {"two points", "1.2.3,1.2,1,1\r\n", 0, 1200},
      {"a minus sign", "-1.3,1.2,1,1\r\n", 0, 1200},
      {"past 32 bits in thousandths", "2147484,2147483.647,1,1\r\n", 0, INT32_MAX},
      {"twenty digits", "99999999999999999999,1,1,1\r\n", 0, 1000},
      {"cut inside field 5", "1.3,1.2", 1300, 0},
      {"cut inside field 4", "1.3", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at -1 so that an expected 0 proves the parse wrote the field.
    THighLow range{-1, -1};
    TCompanyRecord record;
    TTextFile file;
    file.OpenText("ABC,19970102,1.250," + c.fields);
    TRecordReader reader(file);
    ASSERT_TRUE(FindCompanyRecord(reader, "ABC"));
    ParseCompanyRecord(reader, kDay, record, range);
    EXPECT_EQ(range.High, c.high);
    EXPECT_EQ(range.Low, c.low);
  }
}

TEST(RecordReaderTest, MatchLeavesTheFileAfterTheCodeAndParseLeavesTheLineEnd) {
  TTextFile file;
  file.OpenText(kOther + "ABC,19970102,1.250,1.300,1.200,1.285,4567\r\nNEXT");
  TRecordReader reader(file);
  ASSERT_TRUE(FindCompanyRecord(reader, "ABC"));
  // Three letters of the code and the comma after it have been read.
  EXPECT_EQ(file.Position(), kOther.size() + 4);
  TCompanyRecord record;
  ParseCompanyRecord(reader, kDay, record);
  EXPECT_EQ(record.Volume, 4567);
  // The CR that ended the volume has been consumed, so only the LF remains before the next line.
  EXPECT_EQ(reader.LastChar, '\r');
  EXPECT_EQ(file.ReadChar(), '\n');  // the rest of the line is left unread
}

TEST(RecordReaderTest, EmptyFileGivesNoMatchAndNoRead) {
  const TResult r = FindAndParse("", "ABC", kDay);
  EXPECT_FALSE(r.Found);
  EXPECT_EQ(r.FoundCode, "");
  EXPECT_EQ(r.Position, 0u);
}

TEST(RecordReaderTest, ReadFailureStopsWithoutAMatch) {
  // Reading this file at offset 0 fails with an I/O error.
  TTextFile file;
  // Opening succeeds; the error comes with the first read, so it has to reach the caller through
  // IOResult.
  ASSERT_EQ(file.Open("/proc/self/mem"), 0);
  const TResult r = FindAndParse(file, "ABC", kDay);
  EXPECT_FALSE(r.Found);
  EXPECT_EQ(r.IOResult, TTextFile::kReadFault);
}

TEST(RecordReaderTest, FindsTheLastCompanyOfALargeFile) {
  // Many lines across several buffer refills, the company last.
  TTempDir dir;
  std::string text;
  // These lines come to about 183,000 bytes, so the search has to carry on across 64 KiB blocks.
  for (int i = 0; i < 4000; ++i) {
    text += "C" + std::to_string(i) + ",19970102,1.000,1.100,0.900,1.050,12345\r\n";
  }
  text += "LAST,19970102,2.500,2.600,2.400,2.550,777\r\n";
  dir.Write("19970102.txt", text);
  TTextFile file;
  ASSERT_EQ(file.Open(dir.File("19970102.txt")), 0);
  const TResult r = FindAndParse(file, "LAST", kDay);
  ASSERT_TRUE(r.Found);
  EXPECT_EQ(r.Record.Open, 2500);
  EXPECT_EQ(r.Record.Close, 2550);
  EXPECT_EQ(r.Record.Volume, 777);
  // C1 stands near the top, but the search does not rewind the file.
  EXPECT_EQ(FindAndParse(file, "C1", kDay).Found, false);  // the file is at its end
}
}  // namespace
