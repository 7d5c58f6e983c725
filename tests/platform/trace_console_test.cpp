#include "platform/trace_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/dispatch_clock.h"
#include "platform/thread_start.h"
#include "support/recording_trace.h"
#include "support/time_bound.h"

namespace {

// Line i of a run whose lengths take every value from empty to well past a
// short line, in a cycle that does not divide the ring, so every slot sees
// many lengths. The line's number leads, as far as the length allows.
std::string NumberedLine(std::size_t i) {
  std::string line = std::to_string(i) + ":";
  line.resize(i % 97, char('a' + i % 26));
  return line;
}

std::vector<std::string> LastLines(std::size_t total) {
  std::vector<std::string> lines;
  const std::size_t first =
      total > TTraceConsole::kKeptLines ? total - TTraceConsole::kKeptLines : 0;
  for (std::size_t i = first; i < total; ++i) lines.push_back(NumberedLine(i));
  return lines;
}

TEST(TraceConsole, KeepsTheLastLinesInOrder) {
  for (std::size_t total : {std::size_t{0}, std::size_t{37}, TTraceConsole::kKeptLines,
                            TTraceConsole::kKeptLines + 1, std::size_t{2345}}) {
    TTraceConsole console;
    for (std::size_t i = 0; i < total; ++i) Trace(NumberedLine(i));
    EXPECT_EQ(console.KeptLines(), LastLines(total)) << total << " lines";
  }
}

TEST(TraceConsole, ShowsTheKeptLines) {
  TTraceConsole console;
  const std::size_t total = 1234;
  std::size_t written = 0;
  auto expectShown = [&] {
    // The widget holds the lines without a newline after the last.
    const std::vector<std::string> lines = LastLines(written);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    EXPECT_EQ(console.toPlainText().toStdString(), text) << written << " lines";
  };
  console.show();
  for (; written < total / 2; ++written) Trace(NumberedLine(written));
  console.Flush();
  expectShown();
  // A hidden console catches up when it is shown again.
  console.hide();
  for (; written < total; ++written) Trace(NumberedLine(written));
  console.Flush();
  console.show();
  expectShown();
}

// Also when the dispatch clock's ticker cannot start (a thread limit): the
// clock itself is read then.
TEST(TraceConsole, DispatchesPendingEventsWhileLinesAreWritten) {
  for (bool tickerStarts : {true, false}) {
    SCOPED_TRACE(tickerStarts ? "with its ticker" : "without a ticker");
    SetThreadStartsFail(!tickerStarts);
    TTraceConsole console;
    SetThreadStartsFail(false);
    bool clicked = false;
    QTimer::singleShot(0, [&] { clicked = true; });
    // A loop that only writes lines, as a long command does; the bound only
    // keeps a fault from hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!clicked && std::chrono::steady_clock::now() < end) Trace("g");
    EXPECT_TRUE(clicked);
  }
}

// The ticker sleeps when nobody asks; asking again must wake it, and it
// must be stopped whether asleep or not. Without a ticker (its thread could
// not start) the clock answers by itself.
TEST(DispatchClock, SaysSoAboutOnceAMillisecondAlsoAfterIdling) {
  for (bool tickerStarts : {true, false}) {
    for (bool endAsleep : {false, true}) {
      SCOPED_TRACE(tickerStarts ? "with its ticker" : "without a ticker");
      SetThreadStartsFail(!tickerStarts);
      TDispatchClock clock;
      SetThreadStartsFail(false);
      for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A loaded machine may delay the answers for long, never speed them
        // up: five must come, and never more than one a millisecond.
        int due = 0;
        const auto start = std::chrono::steady_clock::now();
        const auto limit = start + std::chrono::seconds(5);
        while (due < 5 && std::chrono::steady_clock::now() < limit) due += clock.Due();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        EXPECT_EQ(due, 5) << "round " << round;
        EXPECT_LE(due, elapsed.count() + 2) << "round " << round;
      }
      if (endAsleep) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

TEST(TraceConsole, IsTheSinkWhileItLives) {
  ITraceSink* before = TraceSink();
  {
    TTraceConsole console;
    EXPECT_EQ(TraceSink(), &console);
  }
  EXPECT_EQ(TraceSink(), before);
}

// Standard output (or another of the process's descriptors) goes to a file
// while it lives.
class TStdoutToFile {
 public:
  explicit TStdoutToFile(const std::string& path, int fd = STDOUT_FILENO) : path_(path), fd_(fd) {
    std::fflush(stdout);
    saved_ = ::dup(fd_);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, fd_);
    ::close(file);
  }
  ~TStdoutToFile() {
    std::fflush(stdout);
    ::dup2(saved_, fd_);
    ::close(saved_);
  }
  std::string Text() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
  int fd_;
  int saved_ = -1;
};

// Without being asked to, the console copies nothing, even into a file.
TEST(TraceConsole, CopiesNothingUnlessAsked) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TStdoutToFile redirect(dir.filePath("out.txt").toStdString());
  {
    TTraceConsole console;
    EXPECT_FALSE(console.CopiesLines());
    for (int i = 0; i < 1000; ++i) Trace("line");
    console.Flush();
  }
  EXPECT_EQ(redirect.Text(), "");
}

// Enough lines to fill the buffer several times, lines of every length,
// and lines longer than the buffer itself.
TEST(TraceConsole, CopiesEveryLineToARedirectedStdout) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string expected;
  std::string afterFlush, afterRefresh, afterEnd;
  std::string expectedAtFlush, expectedAtRefresh;
  bool copied = false;
  std::vector<std::string> kept;
  {
    TStdoutToFile redirect(dir.filePath("out.txt").toStdString());
    {
      TTraceConsole console;
      console.CopyTo(STDOUT_FILENO, "standard output");
      copied = console.CopiesLines();
      auto write = [&](const std::string& line) {
        Trace(line);
        expected += line + '\n';
      };
      const std::size_t longLine = TTraceConsole::kCopyBufferSize;
      for (std::size_t i = 0; i < 80000; ++i) {
        write(NumberedLine(i));
        if (i % 20000 == 17) write(std::string(longLine - 1 + i % 3, char('A' + i % 26)));
      }
      console.Flush();
      afterFlush = redirect.Text();
      expectedAtFlush = expected;
      // Without a flush, the lines still reach the file within a refresh.
      for (std::size_t i = 0; i < 100; ++i) write(NumberedLine(i));
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (redirect.Text().size() != expected.size() && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      }
      afterRefresh = redirect.Text();
      expectedAtRefresh = expected;
      write(std::string(70000, 'z'));
      write("last");
      kept = console.KeptLines();
    }
    afterEnd = redirect.Text();
  }
  ASSERT_TRUE(copied);
  // Compared as booleans: a failure would print megabytes.
  EXPECT_TRUE(afterFlush == expectedAtFlush)
      << afterFlush.size() << " of " << expectedAtFlush.size();
  EXPECT_TRUE(afterRefresh == expectedAtRefresh)
      << afterRefresh.size() << " of " << expectedAtRefresh.size();
  EXPECT_TRUE(afterEnd == expected) << afterEnd.size() << " of " << expected.size();
  ASSERT_EQ(kept.size(), TTraceConsole::kKeptLines);
  EXPECT_EQ(kept[kept.size() - 2], std::string(70000, 'z'));
  EXPECT_EQ(kept.back(), "last");
}

// A pipe whose reader stops reading (`--trace - | less` left on its first
// page), then reads on: writing lines never waits for it for good, and every
// line either reaches the reader, whole and in order, or is counted on
// standard error as left out.
TEST(TraceConsole, AReaderThatStopsReadingNeverHoldsTheLinesUp) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  std::vector<std::string> lines;
  std::string copy, said;
  {
    TStdoutToFile messages(dir.filePath("err.txt").toStdString(), STDERR_FILENO);
    THangGuard guard(60, "writing lines to a copy nobody reads");
    std::thread reader;
    {
      TTraceConsole console;
      console.CopyTo(pipe[1], "the pipe");
      // Far more than the pipe and the copy's buffers hold.
      const std::size_t stalled = 300000;
      for (std::size_t i = 0; i < 2 * stalled; ++i) {
        if (i == stalled)
          reader = std::thread([&] {
            char bytes[65536];
            for (ssize_t n; (n = ::read(pipe[0], bytes, sizeof bytes)) > 0;)
              copy.append(bytes, static_cast<std::size_t>(n));
          });
        lines.push_back(NumberedLine(i) + "#");
        Trace(lines.back());
      }
      console.Flush();
    }
    ::close(pipe[1]);
    reader.join();
    ::close(pipe[0]);
    said = messages.Text();
  }
  std::size_t next = 0, arrived = 0;
  bool inOrder = true;
  for (std::size_t start = 0; start < copy.size();) {
    const std::size_t end = copy.find('\n', start);
    const std::string line = copy.substr(start, end - start);
    while (next < lines.size() && lines[next] != line) ++next;
    inOrder = inOrder && next < lines.size() && end != std::string::npos;
    ++next, ++arrived;
    start = end == std::string::npos ? copy.size() : end + 1;
  }
  EXPECT_TRUE(inOrder) << "the copy holds whole lines, as they were written";
  std::size_t leftOut = 0;
  const std::string mark = "quorvel: the trace copy to the pipe left out ";
  for (std::size_t at = said.find(mark); at != std::string::npos; at = said.find(mark, at + 1))
    leftOut += std::stoul(said.substr(at + mark.size()));
  EXPECT_GT(leftOut, 0u) << said;
  EXPECT_EQ(arrived + leftOut, lines.size()) << said;
}

// A copy whose writer thread cannot start (a thread limit) ends at once with
// its one line on standard error; the lines are still kept for the window.
TEST(TraceConsole, ACopyWithoutItsWriterThreadIsSaidOnceAndTheLinesAreKept) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("copy.txt").toStdString();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  std::string said;
  std::vector<std::string> kept;
  {
    TStdoutToFile messages(dir.filePath("err.txt").toStdString(), STDERR_FILENO);
    {
      TTraceConsole console;
      SetThreadStartsFail(true);
      console.CopyTo(fd, "the file");
      SetThreadStartsFail(false);
      EXPECT_FALSE(console.CopiesLines());
      Trace("one");
      Trace("two");
      console.Flush();
      kept = console.KeptLines();
    }
    said = messages.Text();
  }
  ::close(fd);
  EXPECT_EQ(
      said,
      "quorvel: the trace copy to the file ends here: no thread can be started to write it\n");
  EXPECT_EQ(kept, (std::vector<std::string>{"one", "two"}));
  std::ifstream copy(path, std::ios::binary);
  EXPECT_EQ(copy.peek(), std::ifstream::traits_type::eof());
}

// Lines written together, in batches of every size about the ring's, among
// lines written one by one: the same lines kept and the same copy.
TEST(TraceConsole, KeepsAndCopiesLinesWrittenTogetherAsOneByOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string expected, copy;
  std::vector<std::string> lines;
  {
    TStdoutToFile redirect(dir.filePath("out.txt").toStdString());
    {
      TTraceConsole console;
      console.CopyTo(STDOUT_FILENO, "standard output");
      std::size_t next = 0;
      auto check = [&](std::size_t written) {
        const std::size_t first =
            written > TTraceConsole::kKeptLines ? written - TTraceConsole::kKeptLines : 0;
        const std::vector<std::string> last(lines.begin() + static_cast<long>(first), lines.end());
        // The window shows them too (a refresh brings in lines still held as text).
        console.Flush();
        std::string shown;
        for (std::size_t i = 0; i < last.size(); ++i) shown += (i > 0 ? "\n" : "") + last[i];
        EXPECT_TRUE(console.toPlainText().toStdString() == shown) << written << " lines";
        EXPECT_EQ(console.KeptLines(), last) << written << " lines";
      };
      console.show();
      for (std::size_t batch : {0, 1, 2, 7, 499, 500, 501, 1300, 3, 20000, 0, 1}) {
        Trace(NumberedLine(next));
        lines.push_back(NumberedLine(next++));
        std::string text;
        for (std::size_t i = 0; i < batch; ++i) {
          // Long lines as well, past a slot's size and, once (well before
          // the last lines, which the window shows), past the copy's buffer.
          std::string line = batch == 20000 && i == 5
                                 ? std::string(TTraceConsole::kCopyBufferSize + 3, 'L')
                                 : NumberedLine(next++);
          text += line + '\n';
          lines.push_back(std::move(line));
        }
        TraceLines(text, batch);
        check(lines.size());
      }
      for (const std::string& line : lines) expected += line + '\n';
    }
    copy = redirect.Text();
  }
  EXPECT_TRUE(copy == expected) << copy.size() << " of " << expected.size();
}

// A sink of its own gets lines written together one by one.
TEST(Trace, LinesWrittenTogetherReachASinkOneByOne) {
  TRecordingTrace trace;
  TraceLines("a\n\nbc\n", 3);
  TraceLines("", 0);
  EXPECT_EQ(trace.Lines, (std::vector<std::string>{"a", "", "bc"}));
}

}  // namespace
