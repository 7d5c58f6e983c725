/*
 * Checks how delimited company lines become code and name pairs, how the list is loaded from a
 * directory, and how a name is looked up by part of a code. The parsing tests pass in-memory text
 * to Read, which runs the reader and flattens the collection with Texts, so that expected and
 * actual lists compare as plain values. The loading test uses real files in a temporary directory,
 * and the lookup test fills its collection by hand because insertion order decides its answers.
 */
#include "company/names_list.h"

#include <gtest/gtest.h>

#include "platform/dir_services.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "store/globals.h"
#include "support/recording_trace.h"
#include "support/temp_dir.h"

namespace {

struct TItemText {
  std::string Code;
  std::string Name;
  bool operator==(const TItemText&) const = default;
};

// GoogleTest prints list elements through this operator when a comparison fails; without it the
// struct would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const TItemText& item) {
  return out << "{" << item.Code << "|" << item.Name << "}";
}

std::vector<TItemText> Texts(const TCollection<TCodeItem>& list) {
  std::vector<TItemText> texts;
  // A missing code or name becomes a visible marker, so it stays distinct from one that is present
  // but empty.
  for (const auto& item : list)
    texts.push_back({item->Code.value_or("<none>"), item->Name.value_or("<none>")});
  return texts;
}

// The result holds its own strings, so it stays valid after the local file and collection are
// gone.
std::vector<TItemText> Read(const std::string& text) {
  TTextFile file;
  file.OpenText(text);
  TCollection<TCodeItem> list(2000, 100);
  ReadNamesList(file, list);
  return Texts(list);
}

struct TNamesCase {
  const char* What;
  std::string Text;
  std::vector<TItemText> Items;
};

TEST(NamesList, ReadsEachLineByItsFieldRules) {
  const std::string longName(60, 'N');
  // The length limits work together. 35 code letters are cut to 30 and the name is still read, but
  // 20 + 40 letters over two code parts exceed the budget of 50: the code becomes 20 A and 10 B,
  // and the name is never reached.
  const TNamesCase cases[] = {
      {"four quoted fields",
       "\"ABC\",\"\",\"ABC MINING LIMITED\",\"Materials\"\r\n",
       {{"ABC", "ABC MINING LIMITED"}}},
      {"second code part joined",
       "\"ABC\",\"X\",\"ABC MINING LIMITED\",\"Materials\"\r\n",
       {{"ABCX", "ABC MINING LIMITED"}}},
      {"tabs separate like commas", "\"ABC\tX\tABC LTD\tY\r\n", {{"ABCX", "ABC LTD"}}},
      {"only 32..122 taken, quotes dropped",
       "\"A\x01"
       "B{C\x7f\",\"\",\"N\xe9"
       "A~ME\",\"x\"\r\n",
       {{"ABC", "NAME"}}},
      {"code cut to 30, name to 50",
       "\"" + std::string(35, 'C') + "\",\"\",\"" + longName + "\",\"x\"\r\n",
       {{std::string(30, 'C'), std::string(50, 'N')}}},
      {"code budget of 50 used up: no name",
       "\"" + std::string(20, 'A') + "\",\"" + std::string(40, 'B') + "\",\"NAME\",\"x\"\r\n",
       {{std::string(20, 'A') + std::string(10, 'B'), "<none>"}}},
      {"empty code and name are held as none",
       "\"\",\"\",\"\",\"x\"\r\n\"DEF\",\"\",\"DEF LTD\",\"x\"\r\n",
       {{"<none>", "<none>"}, {"DEF", "DEF LTD"}}},
      {"a line ending after the name's separator takes the next line with it (LF lines)",
       "\"ABC\",\"\",\"ABC LTD\",\n\"DEF\",\"\",\"DEF LTD\",\"x\"\n\"GHI\",\"\",\"GHI "
       "LTD\",\"x\"\n",
       {{"ABC", "ABC LTD"}, {"GHI", "GHI LTD"}}},
      {"a final line without a line end",
       "\"ABC\",\"\",\"ABC LTD\",\"x\"\r\n\"DEF\",\"\",\"DEF LTD\"",
       {{"ABC", "ABC LTD"}, {"DEF", "DEF LTD"}}},
      {"Ctrl-Z ends the text",
       "\"ABC\",\"\",\"ABC LTD\",\"x\"\r\n\x1a\"DEF\",\"\",\"D\",\"x\"\r\n",
       {{"ABC", "ABC LTD"}}},
  };
  for (const TNamesCase& c : cases) EXPECT_EQ(Read(c.Text), c.Items) << c.What;
}

// Disabled while TTextFile::SkipLine takes the LF of a CR LF whose CR was
// already read as a bare LF that ends a line; its own reading rules say an LF
// after a CR is no bare LF.
TEST(NamesList, ALineEndingAfterTheNamesSeparatorTakesTheNextCrLfLineWithIt) {
  EXPECT_EQ(Read("\"ABC\",\"\",\"ABC LTD\",\r\n\"DEF\",\"\",\"DEF LTD\",\"x\"\r\n"
                 "\"GHI\",\"\",\"GHI LTD\",\"x\"\r\n"),
            (std::vector<TItemText>{{"ABC", "ABC LTD"}, {"GHI", "GHI LTD"}}));
}

TEST(NamesList, EchoesEveryHundredthEntryToTheTrace) {
  std::string text;
  // 250 entries stop halfway to the next echo, so exactly the 100th and the 200th may appear.
  for (int i = 1; i <= 250; ++i)
    text += "\"C" + std::to_string(i) + "\",\"\",\"NAME " + std::to_string(i) + "\",\"x\"\r\n";
  // Must exist before Read runs, because the echoes are sent while the lines are being parsed.
  TRecordingTrace trace;
  EXPECT_EQ(Read(text).size(), 250u);
  EXPECT_EQ(trace.Lines, (std::vector<std::string>{"C100    NAME 100", "C200    NAME 200"}));
}

TEST(NamesList, LoadsFromTheDataDirectoryWithoutRegardToCase) {
  TTempDir start;
  // Longer than the 50 characters a settings text keeps: the path is used whole.
  const std::string dataDir = start.File(std::string(60, 'd'));
  start.Write(std::string(60, 'd') + "/Names.Txt", "\"ABC\",\"\",\"ABC LTD\",\"x\"\r\n");
  start.Write("local.txt", "\"XYZ\",\"\",\"XYZ LTD\",\"x\"\r\n");
  // Declared after the temporary directory, so it is destroyed first, before that directory's own
  // destructor runs.
  TCurrentDirGuard inside(start.Path());

  TGlobals g;
  g.DataDir = dataDir;
  g.NamesFile = "NAMES.TXT";
  EXPECT_EQ(Texts(LoadNamesList(g)), (std::vector<TItemText>{{"ABC", "ABC LTD"}}));
  EXPECT_EQ(CurrentDir(), start.Path());

  // DataDir keeps its default here, and the file is then found in the current directory.
  TGlobals here;
  here.NamesFile = "local.txt";
  EXPECT_EQ(Texts(LoadNamesList(here)), (std::vector<TItemText>{{"XYZ", "XYZ LTD"}}));

  // A missing file and a missing directory both give an empty list, and neither may leave the
  // current directory changed.
  TGlobals missing;
  missing.DataDir = dataDir;
  missing.NamesFile = "other.txt";
  EXPECT_EQ(LoadNamesList(missing).Count(), 0);
  missing.DataDir = start.File("nowhere");
  // Back to a name that exists in the real data directory, so that only the directory is at fault.
  missing.NamesFile = "Names.Txt";
  EXPECT_EQ(LoadNamesList(missing).Count(), 0);
  EXPECT_EQ(CurrentDir(), start.Path());
}

TEST(NamesList, FindCompanyNameTakesTheFirstItemWhoseCodeContainsTheCode) {
  TCollection<TCodeItem> names{2000, 100};
  // The order matters: XABC stands before ABC and AB, so a search for either of those stops at
  // XABC, which contains both.
  for (auto [code, name] : {std::pair{"", "NO CODE"},
                            {"XABC", "XABC LTD"},
                            {"ABC", "ABC LTD"},
                            {"AB", "AB LTD"},
                            {"DEF", "DEF LTD"},
                            {"GH", ""}})
    names.Insert(std::make_shared<TCodeItem>(code, name));
  const std::pair<const char*, const char*> cases[] = {
      {"AB", "XABC LTD"},   // the first item containing it, not the later equal one
      {"ABC", "XABC LTD"},  //
      {"EF", "DEF LTD"},    // inside
      {"GH", ""},           // found, without a name
      {"XY", ""},           // nowhere
      {"", ""},             // an empty code matches nothing, not the item without a code
      {"abc", ""},          // case counts
  };
  for (auto [code, name] : cases) EXPECT_EQ(FindCompanyName(names, code), name) << code;
}

}  // namespace
