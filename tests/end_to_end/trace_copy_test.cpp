// The trace copy (--trace) into what is not a plain file: a FIFO that nobody
// reads, a reader that has gone, a device that takes nothing. The program
// neither waits for the copy nor dies of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/built_program.h"
#include "support/temp_dir.h"

namespace {

const std::vector<std::string> kOffscreen = {"QT_QPA_PLATFORM=offscreen"};

TEST(TraceCopy, AFifoThatNobodyReadsIsRefusedAtOnce) {
  TTempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  const TRun run = RunProgram(dir, {"--trace", "fifo"}, kOffscreen);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "quorvel: cannot write the trace file fifo: nobody reads that pipe\n");
  EXPECT_FALSE(dir.Exists("qv.dat"));
}

// The copy ends with one line on standard error; the program goes on and
// ends, when asked to, as a close does (settings written, exit code 0).
TEST(TraceCopy, AFailedCopyIsSaidOnceAndTheProgramGoesOn) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    bool ClosedPipe;  // standard output is a pipe whose reader has gone
    std::string Said;
  };
  for (const TCase& c : {
           TCase{"reader gone",
                 {"--trace", "-"},
                 true,
                 "quorvel: the trace copy to standard output ends here: Broken pipe\n"},
           TCase{"full device",
                 {"--trace", "/dev/full"},
                 false,
                 "quorvel: the trace copy to /dev/full ends here: No space left on device\n"},
       }) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    int pipe[2] = {-1, -1};
    if (c.ClosedPipe) {
      ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
      ::close(pipe[0]);
    }
    const pid_t child = Start(
        dir, c.Arguments, {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + dir.Path()}, pipe[1]);
    if (c.ClosedPipe) ::close(pipe[1]);
    ASSERT_GT(child, 0);
    // The first line, "QV 1.0", goes to the copy from the event loop.
    for (int i = 0; i < 3000 && dir.Read("err.txt").find("trace copy") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(child, SIGTERM);
    EXPECT_EQ(Wait(child), 0);
    // Qt's offscreen platform has its say too; ours is one line.
    std::string ours;
    std::istringstream err(dir.Read("err.txt"));
    for (std::string line; std::getline(err, line);)
      if (line.rfind("quorvel:", 0) == 0) ours += line + '\n';
    EXPECT_EQ(ours, c.Said);
    EXPECT_TRUE(dir.Exists("qv.dat"));
  }
}

}  // namespace
