/*
 * Feeds ParseCommandLine a table of argument lists and checks the action it returns, then the
 * fields that matter for that action. A Run has its directories, trace file and desktop flag
 * compared exactly. Any other action only has its text searched for a fragment, and an error must
 * also keep a fixed opening and closing. A second test checks which options the help text names.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using TAction = TCommandLine::TAction;

struct TParseCase {
  std::vector<const char*> arguments;  // after the program's name
  TAction action;
  std::string workDir, traceFile;
  // Unset means no DATA_DIR was given. That differs from an empty one, which the parser reports as
  // an error.
  std::optional<std::string> dataDir;
  // For errors and help: a part of the text.
  std::string textHas;
};

TEST(CommandLine, EachOptionAndEachMistake) {
  const TParseCase cases[] = {
      {{}, TAction::Run, "", "", std::nullopt, ""},
      {{"--workdir", "/tmp/w"}, TAction::Run, "/tmp/w", "", std::nullopt, ""},
      {{"--workdir=/tmp/w"}, TAction::Run, "/tmp/w", "", std::nullopt, ""},
      {{"--desktop"}, TAction::Run, "", "", std::nullopt, ""},
      {{"--trace", "-"}, TAction::Run, "", "-", std::nullopt, ""},
      {{"--trace", "out.txt", "/srv/quotes"}, TAction::Run, "", "out.txt", "/srv/quotes", ""},
      {{"/srv/my quotes"}, TAction::Run, "", "", "/srv/my quotes", ""},
      {{"--", "-odd"}, TAction::Run, "", "", "-odd", ""},
      // Qt's own options go through to Qt.
      {{"-platform", "offscreen", "-style", "fusion", "data"}, TAction::Run, "", "", "data", ""},
      {{"--desktop", "--workdir", "w"},
       TAction::Error,
       "",
       "",
       std::nullopt,
       "cannot be given together"},
      {{"--help"}, TAction::ShowHelp, "", "", std::nullopt, "--workdir <DIR>"},
      {{"-h"}, TAction::ShowHelp, "", "", std::nullopt, "Usage: quorvel [options] [DATA_DIR]"},
      {{"--version"}, TAction::ShowVersion, "", "", std::nullopt, "Quorvel 1.0\n"},
      {{"--bogus"}, TAction::Error, "", "", std::nullopt, "quorvel: Unknown option 'bogus'."},
      {{"-x"}, TAction::Error, "", "", std::nullopt, "Unknown option 'x'"},
      {{"--workdir"}, TAction::Error, "", "", std::nullopt, "Missing value after '--workdir'."},
      {{"--trace"}, TAction::Error, "", "", std::nullopt, "Missing value after '--trace'."},
      {{"--workdir="}, TAction::Error, "", "", std::nullopt, "--workdir needs a value"},
      {{"--trace", ""}, TAction::Error, "", "", std::nullopt, "--trace needs a value"},
      {{"--trace", "a", "--trace", "b"}, TAction::Error, "", "", std::nullopt, "more than once"},
      {{"one", "two"}, TAction::Error, "", "", std::nullopt, "only one DATA_DIR"},
      {{""}, TAction::Error, "", "", std::nullopt, "DATA_DIR is empty"},
      {{"--version", "--bogus"}, TAction::Error, "", "", std::nullopt, "Unknown option"},
      // Still one line of reason.
      {{"--a\nb\x1b[2J"}, TAction::Error, "", "", std::nullopt, "Unknown option 'a?b?[2J'."},
  };
  for (const TParseCase& c : cases) {
    // The parser expects the program's name as the first element, so each row lists only what
    // follows it.
    std::vector<std::string> arguments{"quorvel"};
    std::string shown;
    for (const char* argument : c.arguments) {
      arguments.emplace_back(argument);
      shown += std::string(" ") + argument;
    }
    SCOPED_TRACE("quorvel" + shown);
    const TCommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.Action, c.action);
    if (c.action == TAction::Run) {
      // The table has no column for Desktop: it is expected only when "--desktop" is the sole
      // argument. A Run row that combines it with a DATA_DIR would need this condition changed.
      // The size test also guards arguments[0] in the row without arguments, and the std::string
      // makes == compare characters, not pointers.
      EXPECT_EQ(line.Desktop,
                c.arguments.size() == 1 && c.arguments[0] == std::string("--desktop"));
      EXPECT_EQ(line.WorkDir, c.workDir);
      EXPECT_EQ(line.TraceFile, c.traceFile);
      EXPECT_EQ(line.DataDir, c.dataDir);
    } else {
      // An empty textHas is found at position 0 in every text, so a row that isn't a Run must give
      // a fragment to check anything.
      EXPECT_NE(line.Text.find(c.textHas), std::string::npos) << line.Text;
    }
    if (c.action == TAction::Error) {
      // One line that says what is wrong, and one that says where to look.
      EXPECT_EQ(line.Text.rfind("quorvel: ", 0), 0u) << line.Text;
      // Together with the prefix test this fixes both ends of the text, but not the number of
      // lines between them.
      EXPECT_TRUE(line.Text.ends_with("\nTry 'quorvel --help' for more information.\n"));
    }
  }
}

TEST(CommandLine, HelpNamesEveryOptionButNotQtsOwn) {
  const std::string help = ParseCommandLine({"quorvel", "--help"}).Text;
  for (const char* text :
       {"--help", "--version", "--workdir <DIR>", "--desktop", "--trace <FILE>", "DATA_DIR"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  // Case-sensitive and matching inside words, so help wording that merely contains "platform"
  // fails too.
  EXPECT_EQ(help.find("platform"), std::string::npos);
}

}  // namespace
