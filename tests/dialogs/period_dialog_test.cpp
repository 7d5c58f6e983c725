#include "dialogs/period_dialog.h"

#include <gtest/gtest.h>

#include "resources/period_dialog_template.h"
#include "store/globals.h"
#include "support/modal_driver.h"

namespace {

const std::string kFromExceeds = "\"From\" Date Exceeds Database";
const std::string kFromInvalid = "\"From\" Date Invalid";
const std::string kToExceeds = "\"To\" Date Exceeds Database";
const std::string kToInvalid = "\"To\" Date Invalid";
const std::string kForm = "Enter each date as yyyymmdd, for example 19970102.";

// The one box a failed entry gives: its reasons (and the form of a date), a line each.
std::vector<std::string> Box(std::vector<std::string> lines) {
  if (lines.empty()) return {};
  std::string text = "Period Error|";
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return {text};
}

TGlobals DatabaseOf(int32_t oldest, int32_t newest) {
  TGlobals g;
  g.OldestDate = oldest;
  g.NewestDate = newest;
  g.PeriodFrom = 19970103;
  g.PeriodTo = 19970627;
  return g;
}

TEntryRun EnterPeriod(TGlobals& g, const std::string& from, const std::string& to) {
  TPeriodDialog dialog(nullptr, g);
  return TypeAndPressOk(dialog, {{kPeriodFromEdit, from}, {kPeriodToEdit, to}});
}

TEST(PeriodDialog, ShowsThePeriodAndTheDatabaseBounds) {
  TGlobals g = DatabaseOf(19960102, 19970630);
  g.PeriodFrom = 101;  // no leading zeros
  TPeriodDialog dialog(nullptr, g);
  std::vector<std::string> shown;
  bool oldestEnabled = true;
  TModalDriver driver({[&](QWidget* modal) {
    TDialog* d = AsDialog(modal);
    for (int id : {kPeriodFromEdit, kPeriodToEdit, kPeriodOldestEdit, kPeriodNewestEdit})
      shown.push_back(Shown(d, id));
    oldestEnabled = d->Control(kPeriodOldestEdit)->isEnabled();
    EXPECT_EQ(d->windowTitle().toStdString(), "Period");
    Press(d, kIdCancel);
  }});
  EXPECT_EQ(dialog.Execute(), kIdCancel);
  EXPECT_EQ(shown, (std::vector<std::string>{"101", "19970627", "19960102", "19970630"}));
  EXPECT_FALSE(oldestEnabled);
  EXPECT_EQ(g.PeriodFrom, 101);
}

TEST(PeriodDialog, EntriesAreCheckedAndStoredOnlyWhenBothPass) {
  struct TCase {
    const char* from;
    const char* to;
    std::vector<std::string> messages;  // none: accepted
    int32_t storedFrom = 0, storedTo = 0;
  } cases[] = {
      {"19970106", "19970630", {}, 19970106, 19970630},
      // Weekends are stepped over by plain +1, past a month's end too.
      {"19970104", "19970630", {}, 19970106, 19970630},
      {"19970531", "19970628", {}, 19970532, 19970630},
      // From after To is no error.
      {"19970601", "19970103", {}, 19970602, 19970103},
      // Only the first nine characters count.
      {"019970106 and more", "19970630", {}, 19970106, 19970630},
      {"19951231", "19970630", {kFromExceeds}},
      // A number that is no date exceeds the database or is invalid, and
      // the box says the form of a date.
      {"19970631", "19970630", {kFromExceeds, kForm}},
      {"19970230", "19970630", {kFromInvalid, kForm}},
      {"19960230", "19970630", {kFromInvalid, kForm}},
      {"", "19970630", {kFromExceeds, kForm}},
      {"-19970106", "19970630", {kFromExceeds, kForm}},
      {"1997O106", "19970630", {kFromExceeds, kForm}},
      {"9999999999", "19970630", {kFromExceeds, kForm}},
      {"19970106", "19970701", {kToExceeds}},
      {"19970106", "19970229", {kToInvalid, kForm}},
      {"19970106", "abc", {kToExceeds, kForm}},
      // Both wrong: one box, the From reason first.
      {"19951231", "19970230", {kFromExceeds, kToInvalid, kForm}},
      {"19951231", "19970701", {kFromExceeds, kToExceeds}},
      {"", "", {kFromExceeds, kToExceeds, kForm}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("From \"") + c.from + "\", To \"" + c.to + "\"");
    TGlobals g = DatabaseOf(19960102, 19970630);
    const TEntryRun run = EnterPeriod(g, c.from, c.to);
    EXPECT_EQ(run.Messages, Box(c.messages));
    if (c.messages.empty()) {
      EXPECT_EQ(run.Result, kIdOk);
      EXPECT_EQ(g.PeriodFrom, c.storedFrom);
      EXPECT_EQ(g.PeriodTo, c.storedTo);
    } else {
      // The dialog stayed open with the entries as typed; nothing was stored.
      EXPECT_EQ(run.Result, kIdCancel);
      EXPECT_EQ(run.ShownAfter.at(kPeriodFromEdit), c.from);
      EXPECT_EQ(run.ShownAfter.at(kPeriodToEdit), c.to);
      EXPECT_EQ(g.PeriodFrom, 19970103);
      EXPECT_EQ(g.PeriodTo, 19970627);
    }
  }
}

TEST(PeriodDialog, WithoutDayFilesEveryEntryExceedsTheDatabase) {
  TGlobals g = DatabaseOf(TGlobals::kNoOldestDate, 0);
  const TEntryRun run = EnterPeriod(g, "19970106", "0");
  EXPECT_EQ(run.Messages, Box({kFromExceeds, kToExceeds, kForm}));
  EXPECT_EQ(run.Result, kIdCancel);
  EXPECT_EQ(g.PeriodFrom, 19970103);
}

}  // namespace
