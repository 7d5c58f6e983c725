#include "platform/text_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {
constexpr char kEnd = TTextFile::kEndOfText;

// Everything ReadChar hands out up to the end of the text.
std::string Rest(TTextFile& file) {
  std::string rest;
  while (!file.Eof()) rest.push_back(file.ReadChar());
  return rest;
}

TEST(TextFileTest, ReadCharGivesEveryByteAndStopsAtTheEnd) {
  TTextFile file;
  file.OpenText(std::string("a\r\nb\n\0\xFF", 7));
  EXPECT_EQ(Rest(file), std::string("a\r\nb\n\0\xFF", 7));
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.ReadChar(), kEnd);
  EXPECT_EQ(file.ReadChar(), kEnd);
  EXPECT_EQ(file.Result(), 0);  // the end is no failure
  EXPECT_EQ(file.Position(), 7u);
}

TEST(TextFileTest, CtrlZEndsTheTextAndIsNotPassed) {
  TTextFile file;
  file.OpenText(
      "ab\x1A"
      "cd\r\n");
  EXPECT_EQ(Rest(file), "ab");
  EXPECT_EQ(file.ReadChar(), kEnd);
  file.SkipLine();
  EXPECT_EQ(file.Position(), 2u);
  EXPECT_EQ(file.ReadText(10), "");
  EXPECT_EQ(file.ReadNumber(), 0);
  EXPECT_EQ(file.Result(), 0);
}

TEST(TextFileTest, SkipLineLineEnds) {
  struct Case {
    std::string text;
    int skips;
    std::string rest;
  };
  const Case cases[] = {
      {"a\r\nb", 1, "b"},        // CR LF
      {"a\rb", 1, "b"},          // CR alone
      {"a\nb", 1, "b"},          // a bare LF ends a line too
      {"a\r\n\nb", 1, "\nb"},    // one LF only belongs to the CR
      {"a\r\n\nb", 2, "b"},      //   and the next LF is an empty line
      {"a\n\rb", 1, "\rb"},      // LF CR is two line ends
      {"a\r\r\nb", 1, "\r\nb"},  // an empty CR LF line follows
      {"\r\nb", 1, "b"},         // an empty first line
      {"abc", 1, ""},            // the last line without a line end
      {"a\r", 1, ""},            // a CR at the very end
      {"a\r\n", 3, ""},          // skipping at the end does nothing
      {"a\r\x1A\n", 1, ""},      // Ctrl-Z right after the CR
  };
  for (const auto& c : cases) {
    TTextFile file;
    file.OpenText(c.text);
    for (int i = 0; i < c.skips; ++i) file.SkipLine();
    EXPECT_EQ(Rest(file), c.rest) << testing::PrintToString(c.text) << " x" << c.skips;
  }
}

TEST(TextFileTest, AnLfAfterACrJustReadIsNoLineEndOfItsOwn) {
  // Read a character that is the CR of a CR LF, then skip: the LF belongs to
  // that CR, so the skip runs on to the end of the next line.
  TTextFile file;
  file.OpenText("a,\r\nnext line\r\nlast");
  while (file.ReadChar() != ',') {
  }
  EXPECT_EQ(file.ReadChar(), '\r');
  file.SkipLine();
  EXPECT_EQ(Rest(file), "last");

  file.OpenText("a\n\nb");  // an LF after an LF is a line end
  file.ReadChar();
  EXPECT_EQ(file.ReadChar(), '\n');
  file.SkipLine();
  EXPECT_EQ(Rest(file), "b");
}

TEST(TextFileTest, ReadNumberRules) {
  struct Case {
    std::string text;
    int32_t value;
    int16_t result;
    std::string rest;  // what ReadChar gives afterwards
  };
  const Case cases[] = {
      {"19970102\r\n", 19970102, 0, "\r\n"},  // the line end stays
      {"-42", -42, 0, ""},
      {"\r\n\r\n \t 7 8", 7, 0, " 8"},  // blank lines and blanks before it are passed over
      {"2147483647", 2147483647, 0, ""},
      {"", 0, 0, ""},        // at the end: 0, no failure
      {" \r\n ", 0, 0, ""},  // only blanks before the end
      {"12\x1A"
       "3",
       12, 0, ""},                                      // Ctrl-Z ends the number
      {"12a\r\n5", 0, TTextFile::kBadNumber, "\r\n5"},  // the reads after it go on
      {"2147483648", 0, TTextFile::kBadNumber, ""},
      {"1.5", 0, TTextFile::kBadNumber, ""},
      {"-", 0, TTextFile::kBadNumber, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    TTextFile file;
    file.OpenText(c.text);
    EXPECT_EQ(file.ReadNumber(), c.value);
    EXPECT_EQ(file.Result(), c.result);
    EXPECT_EQ(Rest(file), c.rest);
  }
}

TEST(TextFileTest, ABadNumberCostsThatNumberOnly) {
  TTextFile file;
  file.OpenText("x1\r\n\r\n5\r\nTXT\r\n");
  EXPECT_EQ(file.ReadNumber(), 0);
  EXPECT_EQ(file.Result(), TTextFile::kBadNumber);
  file.SkipLine();
  int lineEnds = 0;
  EXPECT_EQ(file.ReadNumber(&lineEnds), 5);
  EXPECT_EQ(file.Result(), 0);
  EXPECT_EQ(lineEnds, 1);  // the blank line passed over
  file.SkipLine();
  EXPECT_EQ(file.ReadText(3), "TXT");
}

TEST(TextFileTest, ReadTextTakesTheRestOfTheLineCut) {
  TTextFile file;
  file.OpenText("TXT\r\nC:\\STOCKS\r\n\r\nlonger than three\nlast");
  EXPECT_EQ(file.ReadText(3), "TXT");
  file.SkipLine();
  EXPECT_EQ(file.ReadText(50), "C:\\STOCKS");
  file.SkipLine();
  EXPECT_EQ(file.ReadText(13), "");  // an empty line
  file.SkipLine();
  EXPECT_EQ(file.ReadText(3), "lon");  // cut; the rest of the line is passed
  EXPECT_EQ(file.ReadChar(), '\n');
  EXPECT_EQ(file.ReadText(50), "last");
  EXPECT_EQ(file.ReadText(50), "");
  EXPECT_EQ(file.Result(), 0);
}

TEST(TextFileTest, FileLargerThanTheBufferReadsWhole) {
  // Lines whose CR LF straddles each 64 KiB refill, with a Ctrl-Z far on.
  std::string text;
  const std::size_t kBuffer = 64 * 1024;
  while (text.size() < 3 * kBuffer) {
    text.append(kBuffer - 1 - text.size() % kBuffer, 'x');
    text += "\r\n";
  }
  text +=
      "tail\x1A"
      "after";
  TTempDir dir;
  dir.Write("big.txt", text);

  TTextFile file;
  ASSERT_EQ(file.Open(dir.File("big.txt")), 0);
  EXPECT_EQ(Rest(file), text.substr(0, text.find('\x1A')));
  EXPECT_EQ(file.Result(), 0);
  file.Close();

  // Each skip takes CR and the LF that the next refill brings.
  ASSERT_EQ(file.Open(dir.File("big.txt")), 0);
  int lines = 0;
  while (!file.Eof() && file.ReadChar() != 't') {
    file.SkipLine();
    ++lines;
  }
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(file.ReadText(10), "ail");
  EXPECT_EQ(file.Position(), text.find('\x1A'));
  EXPECT_EQ(file.Close(), 0);
}

TEST(TextFileTest, OpenAndReadFailures) {
  TTempDir dir;
  dir.Write("plain.txt", "1\r\n");
  TTextFile file;
  EXPECT_EQ(file.Open(dir.File("missing.txt")), TTextFile::kFileNotFound);
  EXPECT_EQ(file.Open(dir.File("plain.txt/below")), TTextFile::kPathNotFound);
  EXPECT_EQ(file.Open(dir.Path()), TTextFile::kAccessDenied);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.ReadChar(), kEnd);
  EXPECT_EQ(file.Result(), TTextFile::kNotOpen);
  EXPECT_EQ(file.Close(), TTextFile::kNotOpen);

  // Reading this file at offset 0 fails with an I/O error.
  ASSERT_EQ(file.Open("/proc/self/mem"), 0);
  EXPECT_EQ(file.ReadChar(), kEnd);
  EXPECT_EQ(file.Result(), TTextFile::kReadFault);
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.ReadNumber(), 0);
  EXPECT_EQ(file.Result(), TTextFile::kReadFault);

  // A new open starts afresh.
  ASSERT_EQ(file.Open(dir.File("plain.txt")), 0);
  EXPECT_EQ(file.ReadNumber(), 1);
}

TEST(TextFileTest, EmptyFileIsAtItsEnd) {
  TTempDir dir;
  dir.Write("empty.txt", "");
  TTextFile file;
  ASSERT_EQ(file.Open(dir.File("empty.txt")), 0);
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.ReadChar(), kEnd);
  EXPECT_EQ(file.Result(), 0);
  EXPECT_EQ(file.Position(), 0u);
}
}  // namespace
