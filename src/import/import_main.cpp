// quorvel-import: CSV price files in, day files out (see ImportHelpText).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "import/cache_prune.h"
#include "import/csv_import.h"
#include "import/import_command_line.h"
#include "import/names_text.h"
#include "platform/folder_lock.h"

namespace {

// Shared by the signal handler, which sets it, and the import, which is given its address. Nothing
// sets it back, so one signal is enough to cancel.
std::atomic<bool> gCancel{false};

// Stores a flag and no more, since stdio and allocation are not allowed inside a signal handler.
void OnSignal(int) {
  gCancel.store(true);
}

// One line on a terminal, rewritten in place; nothing when stderr is no terminal.
class TTerminalProgress {
 public:
  TTerminalProgress() : shown_(::isatty(STDERR_FILENO) == 1) {}

  void operator()(double done, const std::string& file) {
    if (!shown_) return;
    // Truncated, not rounded: 0.999 shows as 99%, and 100% appears only when done reaches 1.
    const int percent = static_cast<int>(done * 100);
    // Calls that would draw the same line again write nothing, so the import may report as often
    // as it likes.
    if (percent == lastPercent_ && file == lastFile_) return;
    lastPercent_ = percent;
    lastFile_ = file;
    // An empty file name stands for the phase after reading, when no single CSV file is being
    // worked on.
    std::string name = file.empty() ? std::string("writing day files") : file;
    // A long path keeps its last 57 bytes behind "...", 60 in all, so the file name at its end
    // stays visible. The line must not wrap, as the erase sequence below clears one terminal row
    // only.
    if (name.size() > 60) name = "..." + name.substr(name.size() - 57);
    std::fprintf(stderr, "\r\033[K%3d%% %s", percent, name.c_str());
  }
  // Erases the line so that other output does not start behind it; lastPercent_ is still -1 when
  // nothing was ever drawn.
  void Clear() {
    if (shown_ && lastPercent_ >= 0) std::fprintf(stderr, "\r\033[K");
  }

 private:
  bool shown_;
  int lastPercent_ = -1;
  std::string lastFile_;
};

void PrintNotes(const TImportSummary& summary) {
  for (const TImportNote& note : summary.Notes) {
    // A note without a line number concerns the file as a whole; the others take the file:line:
    // form.
    if (note.Line > 0)
      std::fprintf(stderr, "%s:%lld: %s\n", note.File.c_str(), static_cast<long long>(note.Line),
                   note.Text.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", note.File.c_str(), note.Text.c_str());
  }
  if (summary.NotesLeftOut > 0)
    std::fprintf(stderr, "(and %lld more)\n", static_cast<long long>(summary.NotesLeftOut));
}

// Lists at most ten dates: twelve give the first ten and " and 2 more".
std::string DateList(const std::vector<int32_t>& dates) {
  constexpr std::size_t kShown = 10;
  std::string list;
  for (std::size_t i = 0; i < dates.size() && i < kShown; ++i)
    list += (i ? " " : "") + std::to_string(dates[i]);
  if (dates.size() > kShown) list += " and " + std::to_string(dates.size() - kShown) + " more";
  return list;
}

// Reports the changed days and takes them out of the cache when one is named.
bool HandleStaleDays(const TImportSummary& summary, const std::string& cacheFile) {
  // The result tells main whether the cache step went well; false turns the exit code into
  // kImportWriteFailed.
  if (summary.ChangedDates.empty()) return true;
  std::printf("Changed existing days: %s\n", DateList(summary.ChangedDates).c_str());
  if (cacheFile.empty()) {
    std::fprintf(stderr,
                 "warning: the market figures of the %zu changed days in Averages.QV are now "
                 "stale; delete that file, or import with --cache PATH/Averages.QV to take out "
                 "only these days\n",
                 summary.ChangedDates.size());
    // Without a named cache the stale figures are a warning only, and the import still counts as a
    // success.
    return true;
  }
  const TPruneOutcome pruned = PruneAveragesCache(cacheFile, summary.ChangedDates);
  switch (pruned.Result) {
    case TPruneResult::kNoCache:
      std::printf("%s: no such file, nothing cached to take out\n", cacheFile.c_str());
      return true;
    case TPruneResult::kPruned:
      std::printf("%s: %d cached days taken out\n", cacheFile.c_str(), pruned.Removed);
      return true;
    case TPruneResult::kNotACache:
      std::fprintf(stderr, "%s: not a market-figures cache; left as it is\n", cacheFile.c_str());
      return false;
    case TPruneResult::kWriteFailed:
      std::fprintf(stderr, "%s: could not be written; left as it was\n", cacheFile.c_str());
      return false;
  }
  return false;
}

// The folder of the cache file, where a program using it works.
std::string CacheFolder(const std::string& cacheFile) {
  // A bare "Averages.QV" has an empty parent path, which stands for the working directory and so
  // becomes "."; "/data/Averages.QV" gives "/data".
  const std::filesystem::path folder = std::filesystem::path(cacheFile).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

int main(int argc, char** argv) {
  const TImportCommand command =
      ParseImportCommand(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.Action) {
    case TImportCommand::kHelp:
      std::fputs(ImportHelpText().c_str(), stdout);
      return kImportOk;
    case TImportCommand::kVersion:
      std::puts("quorvel-import 1.0");
      return kImportOk;
    case TImportCommand::kError:
      std::fprintf(stderr, "quorvel-import: %s (see --help)\n", command.Error.c_str());
      return kImportUsage;
    case TImportCommand::kImport:
      break;
  }
  // The braces zero sa_flags, so SA_RESTART is off and a blocked system call may return early with
  // EINTR.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);

  // A program that works in the cache's folder holds the cache in memory
  // during a market update and writes it back at the end, the stale days
  // with it: the import waits for no window, it leaves the folder to it.
  // While the import holds that folder, a program started there takes it
  // as another copy's and writes neither of its files.
  std::optional<TFolderLock> cacheFolder;
  if (!command.CacheFile.empty()) {
    const std::string folder = CacheFolder(command.CacheFile);
    // Placed in the optional declared outside this block, so that the object lives until main
    // returns, past the pruning in HandleStaleDays.
    cacheFolder.emplace(folder);
    if (cacheFolder->HeldElsewhere()) {
      std::fprintf(stderr,
                   "quorvel-import: Quorvel is running in %s, and its next market update would "
                   "write the changed days back into %s; close it and run the import again, or "
                   "import with Setup > Import CSV... in Quorvel\n",
                   folder.c_str(), command.CacheFile.c_str());
      // Leaves before ImportCsv is called, so no day file has been touched.
      return kImportWriteFailed;
    }
  }

  TTerminalProgress progress;
  TImportOptions options = command.Options;
  // Refers to progress and to options itself, both locals that outlast the ImportCsv call. The
  // progress line is cleared first, or the message would be appended to it.
  options.Waiting = [&progress, &options] {
    progress.Clear();
    std::fprintf(stderr,
                 "quorvel-import: another import into %s is writing; waiting for it to end\n",
                 options.OutDir.c_str());
  };
  // The lambda passes on to this one progress object. A std::function given the object itself
  // would hold a copy, and the Clear below would not know that a line had been drawn.
  const TImportSummary summary = ImportCsv(
      options, [&progress](double done, const std::string& file) { progress(done, file); },
      &gCancel);
  progress.Clear();
  PrintNotes(summary);
  for (const std::string& line : summary.Lines()) std::printf("%s\n", line.c_str());
  if (summary.NamesWritten) std::printf("Names list written: %s\n", kNamesListName);
  const bool cacheOk = summary.Cancelled || HandleStaleDays(summary, command.CacheFile);
  std::fflush(stdout);
  // The order of these tests ranks the outcomes: an interruption hides everything else, and a
  // failed write hides refused input. One refused file together with one failed day gives
  // kImportWriteFailed.
  if (summary.Cancelled) return kImportInterrupted;
  if (summary.OutDirFailed || summary.FailedDays > 0 || summary.NamesFailed || !cacheOk)
    return kImportWriteFailed;
  if (summary.FilesRefused > 0) return kImportInputFailed;
  return kImportOk;
}
