// The installed program as a shell or a launcher starts it: the built
// binary in a child process with an environment of the test's choosing.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/built_program.h"
#include "support/temp_dir.h"

namespace {

TEST(Program, AnswersWithoutADisplayAndRefusesMistakesWithCodeTwo) {
  TTempDir dir;
  TRun run = RunProgram(dir, {"--version"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "Quorvel 1.0\n");
  EXPECT_EQ(run.Err, "");

  run = RunProgram(dir, {"--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out.rfind("Usage: quorvel [options] [DATA_DIR]\n", 0), 0u) << run.Out;
  EXPECT_EQ(run.Err, "");

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--bogus"}, {"--workdir"}, {"a", "b"}, {"--trace", ""}}) {
    SCOPED_TRACE(bad.front());
    run = RunProgram(dir, bad);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(Lines(run.Err), 2) << run.Err;
    EXPECT_EQ(run.Out, "");
  }

  // No display: one line that says so, exit code 1, and no settings file.
  run = RunProgram(dir, {});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_NE(run.Err.find("no display"), std::string::npos) << run.Err;
  EXPECT_FALSE(dir.Exists("qv.dat"));

  // A display that nobody answers: one line as well, not Qt's abort.
  run = RunProgram(dir, {}, {"DISPLAY=:31987"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_NE(run.Err.find("the display cannot be opened (DISPLAY=:31987)"), std::string::npos)
      << run.Err;
  EXPECT_FALSE(dir.Exists("qv.dat"));
}

TEST(Program, AWorkingDirectoryThatCannotBeUsedIsRefused) {
  TTempDir dir;
  dir.Write("a file", "");
  const TRun run =
      RunProgram(dir, {"--workdir", dir.File("a file/sub")}, {"QT_QPA_PLATFORM=offscreen"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_NE(run.Err.find(dir.File("a file/sub")), std::string::npos) << run.Err;
}

// As the launcher starts it: --workdir names a per-user directory that does
// not exist yet, DATA_DIR the day files; SIGTERM (a logout, systemd) ends it
// as a close does.
TEST(Program, StartsInItsWorkingDirectoryAndEndsOnSigtermAsAClose) {
  TTempDir dir;
  dir.Write("quotes/19970303.TXT", "");
  dir.Write("quotes/19970307.TXT", "");
  // Relative paths are the shell's, taken before the program enters --workdir.
  const pid_t child = Start(dir, {"--workdir", "share/quorvel", "--trace", "trace.txt", "quotes"},
                            {"QT_QPA_PLATFORM=offscreen", "QT_SCALE_FACTOR=1"});
  ASSERT_GT(child, 0);
  // The trace reaches its file from the event loop, once the program is up.
  for (int i = 0; i < 3000 && dir.Read("trace.txt").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(dir.Read("trace.txt").substr(0, 7), "QV 1.0\n");
  ::kill(child, SIGTERM);
  EXPECT_EQ(Wait(child), 0);
  EXPECT_EQ(dir.Read("share/quorvel/qv.dat"),
            "19970303\r\n19970307\r\n19970307\r\n19970303\r\ntxt\r\n" + dir.File("quotes") +
                "\r\n\r\nEnd\r\n");
  EXPECT_EQ(dir.Read("out.txt"), "") << "the trace goes to its file only";
}

}  // namespace
