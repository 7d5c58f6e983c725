/*
 * Drives the setup dialog through its fields and buttons and checks what OK, Cancel and Browse do
 * to the shared TGlobals and to qv.dat in the start-up directory. The fixture makes a fresh
 * start-up directory for each test and fills the settings with values that differ from what the
 * directory holds, so a change or its absence shows. Most tests go through EnterSetup, which types
 * a directory and an extension and presses OK; refusals are then checked by ExpectRefused. Tests
 * that need other fields, key strokes or the file chooser run their own TModalDriver steps.
 */
#include "dialogs/setup_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "dialogs/setup_rules.h"
#include "platform/dir_services.h"
#include "resources/setup_dialog_template.h"
#include "store/globals.h"
#include "store/settings.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace {

// A start-up directory holding the data directory "stocks" with two day
// files, and settings that name another directory, extension and names list.
class SetupDialogTest : public testing::Test {
 protected:
  // inside_ is built from the path of start_, which works because start_ is declared first. The
  // settings hold dates of 1996 while the day files are of 1997, so a rescan cannot be mistaken
  // for the old values.
  SetupDialogTest() : inside_(start_.Path()) {
    start_.Write("stocks/19970102.TXT", "");
    start_.Write("stocks/19970630.TXT", "");
    start_.Write("stocks/NAMES.TXT", "");
    g_.StartDir = start_.Path();
    g_.DataDir = "old";
    g_.DataExt = "ASX";
    g_.NamesFile = "NAMES.TXT";
    g_.PeriodFrom = 19960105;
    g_.PeriodTo = 19960630;
    g_.OldestDate = 19960102;
    g_.NewestDate = 19960630;
  }

  // Each call builds a new dialog on the same g_, so what one OK stored is what the next dialog
  // opens with. The directory result is read here because the dialog is gone once the call
  // returns.
  TEntryRun EnterSetup(const std::string& dir, const std::string& ext) {
    TSetupDialog dialog(nullptr, g_);
    const TEntryRun run = TypeAndPressOk(dialog, {{kSetupDirEdit, dir}, {kSetupExtEdit, ext}});
    dirResult_ = dialog.DirResult();
    return run;
  }

  // Call it right after EnterSetup, with g_ at the fixture's first values and no qv.dat on disk,
  // since it compares with exactly those. The result is kIdCancel although OK was pressed: the
  // refusal leaves the dialog open and it is then cancelled.
  void ExpectRefused(const TEntryRun& run, const std::string& typed, const std::string& tested) {
    EXPECT_EQ(run.Messages, std::vector<std::string>{"Directory Not Found|" + tested +
                                                     "\nThis directory cannot be opened: it does "
                                                     "not exist, or you may not enter it."});
    EXPECT_EQ(run.ShownAfter.at(kSetupDirEdit), typed);
    EXPECT_EQ(run.Result, kIdCancel);
    EXPECT_EQ(g_.DataDir, "old");
    EXPECT_EQ(g_.DataExt, "ASX");
    EXPECT_EQ(g_.NamesFile, "NAMES.TXT") << "a refused directory changes nothing";
    EXPECT_EQ(g_.PeriodFrom, 19960105);
    EXPECT_EQ(g_.OldestDate, 19960102);
    EXPECT_NE(dirResult_, 0);
    EXPECT_FALSE(start_.Exists("qv.dat"));
  }

  // Declared before inside_ on purpose: members are destroyed in reverse order, so the guard goes
  // before the directory it was given.
  TTempDir start_;
  TCurrentDirGuard inside_;
  TGlobals g_;
  int16_t dirResult_ = 0;  // of the latest OK's directory test
};

TEST_F(SetupDialogTest, OkWithAGoodDirectoryStoresRescansResetsThePeriodAndWritesSettings) {
  const std::string stocks = start_.File("stocks");
  const TEntryRun run = EnterSetup(stocks, "TXT");
  EXPECT_TRUE(run.Messages.empty());
  EXPECT_EQ(run.Result, kIdOk);
  EXPECT_EQ(g_.DataDir, stocks);
  EXPECT_EQ(g_.DataExt, "TXT");
  EXPECT_EQ(g_.NamesFile, "NAMES.TXT") << "the names field showed it and OK keeps it";
  EXPECT_EQ(g_.PeriodFrom, 19970102);
  EXPECT_EQ(g_.PeriodTo, 19970630);
  // Eight lines, each ended by CR LF: four dates, the extension, the directory, the names list and
  // the word End.
  EXPECT_EQ(start_.Read("qv.dat"), "19970102\r\n19970630\r\n19970630\r\n19970102\r\nTXT\r\n" +
                                       stocks + "\r\nNAMES.TXT\r\nEnd\r\n");
  // Testing and scanning the directory must leave the process in the start-up directory.
  EXPECT_EQ(CurrentDir(), start_.Path());
}

TEST_F(SetupDialogTest, OkWithAnEmptyDirectoryTakesTheCurrentOne) {
  const TEntryRun run = EnterSetup("", "TXT");
  EXPECT_EQ(run.Result, kIdOk);
  EXPECT_TRUE(run.Messages.empty());
  // The empty text is stored as it is and not replaced by the path of the current directory.
  EXPECT_EQ(g_.DataDir, "");
  // The start-up directory holds no day files: the period becomes 99999999 to 0.
  EXPECT_EQ(g_.PeriodFrom, TGlobals::kNoOldestDate);
  EXPECT_EQ(g_.PeriodTo, 0);
  EXPECT_EQ(start_.Read("qv.dat"),
            "99999999\r\n0\r\n0\r\n99999999\r\nTXT\r\n\r\nNAMES.TXT\r\nEnd\r\n");
}

TEST_F(SetupDialogTest, DirectoriesThatCannotBeEnteredAreRefusedWithTheTypedText) {
  start_.Write("a file", "");
  // A missing absolute path, a missing relative one and two paths that exist but are files, one of
  // them a day file.
  for (const std::string& typed : {start_.File("missing"), std::string("missing"),
                                   start_.File("a file"), start_.File("stocks/19970102.TXT")}) {
    SCOPED_TRACE(typed);
    const TEntryRun run = EnterSetup(typed, "TXT");
    ExpectRefused(run, typed, typed);
  }
}

TEST_F(SetupDialogTest, DirectoriesWithBlanksOrNonAsciiNamesAreAccepted) {
  // The second literal is split after \xBC because b and e are hexadecimal digits and would
  // otherwise be read as part of the escape.
  for (const std::string name : {"my stocks",
                                 "Kurs\xC3\xBC"
                                 "bersicht"}) {
    SCOPED_TRACE(name);
    start_.Write(name + "/19970301.TXT", "");
    // The lower-case extension has to find the .TXT file; otherwise PeriodFrom would not become
    // 19970301.
    const TEntryRun run = EnterSetup(start_.File(name), "txt");
    EXPECT_EQ(run.Result, kIdOk);
    EXPECT_EQ(g_.DataDir, start_.File(name));
    EXPECT_EQ(g_.PeriodFrom, 19970301);
    EXPECT_NE(start_.Read("qv.dat").find(start_.File(name) + "\r\n"), std::string::npos);
  }
}

// Paths are taken whole: a directory of several hundred characters, as deep
// folders under a home directory give, is tested, stored and read back.
TEST_F(SetupDialogTest, ALongDirectoryIsTestedAndStoredWhole) {
  // The loop below adds 26 characters at a time, so the path ends at 300 to 325 characters while
  // each folder name stays short enough for common file systems.
  std::string deep = start_.File("Documents");
  while (deep.size() < 300) deep += "/a rather long folder name";
  // Write takes a path relative to the start-up directory, so its prefix and the slash after it
  // are cut off.
  start_.Write(deep.substr(start_.Path().size() + 1) + "/19970401.TXT", "");

  TEntryRun run = EnterSetup(deep, "TXT");
  EXPECT_EQ(run.Result, kIdOk);
  EXPECT_TRUE(run.Messages.empty());
  EXPECT_EQ(g_.DataDir, deep);
  EXPECT_EQ(g_.PeriodFrom, 19970401);
  // A fresh object shows that the path came back from the settings file and not from what g_ still
  // holds.
  TGlobals readBack;
  ReadSettings(readBack);
  EXPECT_EQ(readBack.DataDir, deep);
  EXPECT_EQ(readBack.PeriodFrom, 19970401);

  // A long path that names nothing: the box shows all of it.
  g_.DataDir = "old";
  // The first half stored new values, so the ones ExpectRefused compares with are put back.
  g_.DataExt = "ASX";
  g_.PeriodFrom = 19960105;
  g_.OldestDate = 19960102;
  // The accepted entry above wrote this file, and ExpectRefused requires that there is none.
  std::filesystem::remove(start_.File("qv.dat"));
  const std::string missing = deep + "/missing";
  run = EnterSetup(missing, "TXT");
  ExpectRefused(run, missing, missing);
}

TEST_F(SetupDialogTest, TheNamesFieldShowsTheNamesListAndOkStoresWhatItHolds) {
  // A null typed leaves the names field alone, while an empty string clears it; the two must be
  // stored differently.
  struct TCase {
    const char* typed;
    const char* stored;
  } cases[] = {{nullptr, "NAMES.TXT"}, {"", ""}, {"OTHER NAMES.TXT", "OTHER NAMES.TXT"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "(untouched)");
    g_.NamesFile = "NAMES.TXT";
    TSetupDialog dialog(nullptr, g_);
    std::string shown;
    TModalDriver driver({[&](QWidget* modal) {
      shown = Shown(AsDialog(modal), kSetupNamesEdit);
      Type(AsDialog(modal), kSetupDirEdit, "stocks");
      // Comes after the directory, which holds a NAMES.TXT of its own: a field the user has
      // cleared must still be empty after OK.
      if (c.typed) Type(AsDialog(modal), kSetupNamesEdit, c.typed);
      Press(AsDialog(modal), kIdOk);
    }});
    EXPECT_EQ(dialog.Execute(), kIdOk);
    EXPECT_EQ(shown, "NAMES.TXT");
    EXPECT_EQ(g_.NamesFile, c.stored);
    // The line ends around each value make this match whole lines, so an empty names list has to
    // appear as an empty line before End.
    EXPECT_NE(start_.Read("qv.dat").find("\r\nstocks\r\n" + std::string(c.stored) + "\r\nEnd"),
              std::string::npos);
  }
}

// The Browse buttons open the desktop's chooser and fill in what the user
// picked; a names list inside the data directory is kept by its name.
TEST_F(SetupDialogTest, BrowseFillsInTheChosenDirectoryAndNamesList) {
  start_.Write("elsewhere/list.txt", "");
  // Builds a driver step for one path. The path is captured by value because the step runs long
  // after the call that made it has returned.
  auto choose = [](const std::string& path) {
    return [path](QWidget* modal) {
      auto* chooser = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(chooser, nullptr) << "no file chooser came up";
      // The user types the path into the chooser's name field and presses Return.
      auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(path));
      QTest::keyClick(name, Qt::Key_Return);
    };
  };
  std::string dirShown, namesInside, namesOutside;
  TSetupDialog dialog(nullptr, g_);
  // Steps for the dialog and for the chooser alternate. The driver moves to the next step before
  // it calls the current one, so a chooser's step can run while the Browse press that opened it is
  // still under way.
  TModalDriver driver({
      [](QWidget* modal) { Press(AsDialog(modal), kSetupBrowseDir); },
      choose(start_.File("stocks")),
      [&](QWidget* modal) {
        dirShown = Shown(AsDialog(modal), kSetupDirEdit);
        Press(AsDialog(modal), kSetupBrowseNames);
      },
      choose(start_.File("stocks/NAMES.TXT")),
      [&](QWidget* modal) {
        namesInside = Shown(AsDialog(modal), kSetupNamesEdit);
        Press(AsDialog(modal), kSetupBrowseNames);
      },
      choose(start_.File("elsewhere/list.txt")),
      [&](QWidget* modal) {
        namesOutside = Shown(AsDialog(modal), kSetupNamesEdit);
        Press(AsDialog(modal), kIdOk);
      },
  });
  EXPECT_EQ(dialog.Execute(), kIdOk);
  EXPECT_EQ(dirShown, start_.File("stocks"));
  EXPECT_EQ(namesInside, "NAMES.TXT");
  EXPECT_EQ(namesOutside, start_.File("elsewhere/list.txt"));
  EXPECT_EQ(g_.DataDir, start_.File("stocks"));
  EXPECT_EQ(g_.NamesFile, start_.File("elsewhere/list.txt"));
}

TEST(NamesListIn, FindsNamesTxtInAnyCaseAsAFileOnly) {
  // The last case creates a directory called NAMES.TXT with a file in it, which must not count as
  // a names list. The others show that the name is returned in the case it has on disk.
  const struct {
    const char* file;  // made in the directory ("" : none)
    const char* found;
  } cases[] = {{"NAMES.TXT", "NAMES.TXT"},
               {"names.txt", "names.txt"},
               {"Names.Txt", "Names.Txt"},
               {"NAMES.CSV", ""},
               {"", ""},
               {"NAMES.TXT/x", ""}};
  for (const auto& c : cases) {
    TTempDir dir;
    dir.Write("19970102.TXT", "");
    if (*c.file) dir.Write(c.file, "");
    EXPECT_EQ(NamesListIn(dir.Path()), c.found) << c.file;
    // Declared after dir, so it is destroyed first, before the directory goes away.
    TCurrentDirGuard inside(dir.Path());
    EXPECT_EQ(NamesListIn(""), c.found) << "the current directory, " << c.file;
  }
}

// A directory the user types (or browses to) that holds a names list fills
// the names field when it is empty; a names list already named stays.
TEST_F(SetupDialogTest, AChosenDirectoryWithANamesListFillsAnEmptyNamesField) {
  start_.Write("other/19970102.TXT", "");
  start_.Write("other/names.txt", "");
  for (const std::string before : {"", "MY.LST"}) {
    SCOPED_TRACE(before);
    g_.NamesFile = before;
    std::string names;
    TSetupDialog dialog(nullptr, g_);
    TModalDriver driver({[&](QWidget* modal) {
      TDialog* d = AsDialog(modal);
      // Focus changes and key clicks are used here instead of Type, because the names field is
      // filled when the user finishes the entry, before OK is pressed.
      Edit(d, kSetupDirEdit)->setFocus();
      Edit(d, kSetupDirEdit)->selectAll();
      QTest::keyClicks(Edit(d, kSetupDirEdit), "other");
      Edit(d, kSetupExtEdit)->setFocus();  // leaving the field finishes the entry
      names = Shown(d, kSetupNamesEdit);
      Press(d, kIdOk);
    }});
    EXPECT_EQ(dialog.Execute(), kIdOk);
    // The field is read before OK, so this checks the filling itself; the next line checks that OK
    // stored the same text.
    EXPECT_EQ(names, before.empty() ? "names.txt" : before);
    EXPECT_EQ(g_.NamesFile, names);
  }
}

TEST_F(SetupDialogTest, TheExtensionIsStoredUncheckedAsItsFirstThreeCharacters) {
  start_.Write("stocks/19970201", "");  // found by the empty extension
  // The oldest date tells which files the stored extension matched. T and TX match none, so an
  // extension must fit as a whole, while TXTX is cut to TXT and finds the files again.
  struct TCase {
    const char* typed;
    const char* stored;
    int32_t oldest;
  } cases[] = {
      {"", "", 19970201},
      {"T", "T", TGlobals::kNoOldestDate},
      {"TX", "TX", TGlobals::kNoOldestDate},
      {"txt", "txt", 19970102},
      {"TXTX", "TXT", 19970102},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const TEntryRun run = EnterSetup(start_.File("stocks"), c.typed);
    EXPECT_EQ(run.Result, kIdOk);
    EXPECT_EQ(g_.DataExt, c.stored);
    EXPECT_EQ(g_.OldestDate, c.oldest);
    EXPECT_EQ(g_.PeriodFrom, c.oldest);
  }
}

TEST_F(SetupDialogTest, AnUnreadableDirectoryIsJudgedByWhetherItCanBeEntered) {
  const std::string locked = start_.File("locked");
  start_.Write("locked/19970501.TXT", "");
  // Without any permission bits an ordinary user may neither list nor enter the directory.
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  // Whoever may still enter it (the superuser) gets it accepted; the scan
  // then finds what it can list.
  const bool enterable = ::access(locked.c_str(), X_OK) == 0;
  const TEntryRun run = EnterSetup(locked, "TXT");
  if (enterable) {
    EXPECT_EQ(run.Result, kIdOk);
    EXPECT_EQ(g_.DataDir, locked);
  } else {
    ExpectRefused(run, locked, locked);
  }
}

TEST_F(SetupDialogTest, OpeningFillsInTheCurrentDirectoryAndTxtWhichStayOnCancel) {
  // Opening fills in empty values only, so both are cleared first.
  g_.DataDir.clear();
  g_.DataExt.clear();
  TSetupDialog dialog(nullptr, g_);
  std::string dirShown, extShown;
  TModalDriver driver({[&](QWidget* modal) {
    TDialog* d = AsDialog(modal);
    dirShown = Shown(d, kSetupDirEdit);
    extShown = Shown(d, kSetupExtEdit);
    EXPECT_EQ(d->windowTitle().toStdString(), "QV 1.0  -   Data Files Setup:");
    Press(d, kIdCancel);
  }});
  EXPECT_EQ(dialog.Execute(), kIdCancel);
  EXPECT_EQ(dirShown, start_.Path());
  EXPECT_EQ(extShown, "txt");
  // The defaults go into the settings as the dialog opens, so Cancel does not take them back.
  EXPECT_EQ(g_.DataDir, start_.Path());
  EXPECT_EQ(g_.DataExt, "txt");
  // Cancel changes nothing else.
  EXPECT_EQ(g_.NamesFile, "NAMES.TXT");
  EXPECT_EQ(g_.PeriodFrom, 19960105);
  EXPECT_FALSE(start_.Exists("qv.dat"));
}

TEST_F(SetupDialogTest, TheCurrentDirectoryIsTakenWholeAndSetValuesAreKept) {
  // Two nested names of 40 characters make a path long enough to show any shortening.
  const std::string deep = start_.File(std::string(40, 'a') + "/" + std::string(40, 'b'));
  std::filesystem::create_directories(deep);
  TCurrentDirGuard there(deep);
  for (bool empty : {true, false}) {
    // The first round starts empty and must take the current directory; the second starts with set
    // values that must survive. That directory need not exist, as Cancel never tests it.
    g_.DataDir = empty ? "" : "/srv/quotes";
    g_.DataExt = empty ? "" : "ASX";
    TSetupDialog dialog(nullptr, g_);
    std::string dirShown;
    TModalDriver driver({[&](QWidget* modal) {
      dirShown = Shown(AsDialog(modal), kSetupDirEdit);
      Press(AsDialog(modal), kIdCancel);
    }});
    dialog.Execute();
    EXPECT_EQ(g_.DataDir, empty ? deep : "/srv/quotes");
    EXPECT_EQ(dirShown, g_.DataDir);
    EXPECT_EQ(g_.DataExt, empty ? "txt" : "ASX");
  }
}

}  // namespace
