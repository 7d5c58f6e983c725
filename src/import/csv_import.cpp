/*
 * Turns CSV files of quotes into day files by way of one TQuoteTable. ImportCsv expands the inputs
 * and lets a TFileReader read file after file into the table; only then does it make and lock the
 * output directory, list it and have WriteDays write the table out day by day. A cancel during the
 * reading therefore leaves that directory untouched. Counts go straight into the TImportSummary,
 * while messages pass through TNotes, which the day writer also reaches by a callback.
 */
#include "import/csv_import.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>

#include "import/bounded_read.h"
#include "import/csv_record.h"
#include "import/day_writer.h"
#include "import/import_lock.h"
#include "import/names_text.h"
#include "import/quote_table.h"
#include "platform/dir_services.h"
#include "platform/safe_file.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "store/data_dir.h"

namespace {

constexpr std::size_t kChunk = 4 << 20;
constexpr double kReadShare = 0.8;  // of the progress; writing takes the rest
constexpr int kDefaultWorkers = 8;

// Looks only at what follows the last point: PRICES.CSV and a.b.txt pass, a file called just csv
// does not.
bool HasCsvExtension(const std::string& name) {
  const std::size_t point = name.rfind('.');
  if (point == std::string::npos) return false;
  const std::string ext = ToLowerAscii(name.substr(point + 1));
  return ext == "csv" || ext == "txt";
}

// Collects messages up to kMaxNotes and only counts the rest, so a file with countless bad rows
// cannot fill the memory. The lock is there because WriteDays, which is given a number of workers,
// reports through Add. It guards only Notes and NotesLeftOut; the other counts of the summary are
// changed without it.
class TNotes {
 public:
  explicit TNotes(TImportSummary& summary) : summary_(summary) {}
  void Add(const std::string& file, int64_t line, std::string text) {
    std::lock_guard lock(mutex_);
    if (summary_.Notes.size() < TImportSummary::kMaxNotes)
      summary_.Notes.push_back({file, line, std::move(text)});
    else
      ++summary_.NotesLeftOut;
  }

 private:
  TImportSummary& summary_;
  std::mutex mutex_;
};

// The files an input stands for: itself, or a directory's CSV files in
// name order.
std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs, TNotes& notes,
                                      TImportSummary& summary) {
  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    struct stat info {};
    if (::stat(input.c_str(), &info) != 0) {
      notes.Add(input, 0, ErrorText(errno));
      ++summary.FilesRefused;
      continue;
    }
    // A file named directly is taken whatever its extension; the extension test applies only to
    // what a directory lists.
    if (!S_ISDIR(info.st_mode)) {
      files.push_back(input);
      continue;
    }
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(input.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (HasCsvExtension(name)) names.push_back(name);
      }
      ::closedir(dir);
    } else {
      notes.Add(input, 0, ErrorText(errno));
      ++summary.FilesRefused;
    }
    // readdir promises no order. Sorting makes the reading order repeatable, and with it which of
    // two rows for the same company and day is met second.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) files.push_back(PathIn(input, name));
  }
  return files;
}

// Reads one CSV file into the table.
class TFileReader {
 public:
  TFileReader(TQuoteTable& table, TImportSummary& summary, TNotes& notes)
      : table_(table), summary_(summary), notes_(notes) {}

  // advanced is told the bytes read as they come; false when the import
  // was cancelled meanwhile.
  bool Read(const std::string& path, const std::function<void(uint64_t)>& advanced,
            const std::atomic<bool>* cancel) {
    path_ = path;
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
      Refuse(fd == kNotRegular ? "not a regular file" : ErrorText(-fd));
      return true;
    }
    // Counts each file that could be opened, even if its header is refused later.
    ++summary_.Files;
    fileCode_.clear();
    haveHeader_ = false;
    line_ = 0;
    std::string buffer;
    std::size_t start = 0;
    bool atEnd = false, first = true, ok = true;
    while (ok && !atEnd) {
      if (cancel && cancel->load(std::memory_order_relaxed)) {
        ::close(fd);
        return false;
      }
      // Drops the records already taken. What stays is the start of a record whose end has not
      // been read yet, and the next chunk is appended to it.
      buffer.erase(0, start);
      start = 0;
      const std::size_t had = buffer.size();
      buffer.resize(had + kChunk);
      ssize_t got;
      do got = ::read(fd, buffer.data() + had, kChunk);
      while (got < 0 && errno == EINTR);
      if (got < 0) {
        Refuse(ErrorText(errno));
        buffer.resize(had);
        break;
      }
      buffer.resize(had + static_cast<std::size_t>(got));
      // The end shows only as a read of 0 bytes, so Records runs once more with atEnd set and can
      // take a last record that has no line end.
      atEnd = got == 0;
      advanced(static_cast<uint64_t>(got));
      std::string_view text = buffer;
      // A byte order mark is three bytes long, so the test waits until that many are there or the
      // file has ended.
      if (first && (text.size() >= 3 || atEnd)) {
        first = false;
        if (WithoutBom(text).size() != text.size()) start = 3;
      }
      if (first) continue;
      ok = Records(text, start, atEnd);
    }
    ::close(fd);
    if (ok && !haveHeader_) Refuse("no header line");
    return true;
  }

 private:
  void Refuse(const std::string& why) {
    notes_.Add(path_, 0, why);
    ++summary_.FilesRefused;
  }

  // Takes the complete records of text from start on; false when the file is
  // refused.
  bool Records(std::string_view text, std::size_t& start, bool atEnd) {
    while (start < text.size()) {
      // Done again on each call until the header is complete, since a longer text may be needed to
      // tell the separator.
      if (!haveHeader_) {
        separator_ = DetectSeparator(text.substr(start));
        splitter_ = TCsvSplitter(separator_);
      }
      const std::size_t used = splitter_.Split(text.substr(start), atEnd, record_);
      // No complete record is left; the caller reads on and calls again with the same start.
      if (used == 0) return true;
      start += used;
      ++line_;
      if (record_.Empty()) continue;
      if (!haveHeader_) {
        if (!Header()) return false;
        continue;
      }
      Row();
    }
    return true;
  }

  bool Header() {
    haveHeader_ = true;
    columns_ = FindColumns(record_);
    // Files separated by semicolons are read with a decimal comma, as the comma is then free to
    // stand inside numbers.
    decimalComma_ = separator_ == ';';
    if (columns_.Date < 0 || columns_.Close < 0) {
      Refuse(columns_.Date < 0 ? "no date column" : "no close column");
      return false;
    }
    // Without a code column the whole file belongs to one company, taken from the file name. The
    // code is looked up once here, and Row uses its index for each row.
    if (columns_.Code < 0) {
      fileCode_ = CodeFromFileName(path_);
      if (fileCode_.empty()) {
        Refuse("no code column, and the file name is no company code");
        return false;
      }
      fileCodeIndex_ = table_.CodeIndex(fileCode_);
    }
    return true;
  }

  // Puts each row into exactly one count, Imported or one slot of Skipped, so that Rows is their
  // sum while reading. The checks run in a fixed order: the row's own fields, its code, then the
  // table, and the first that fails gives the cause.
  void Row() {
    ++summary_.Rows;
    TQuote quote;
    TRowResult result = ParseRow(record_, columns_, decimalComma_, quote);
    uint32_t code = fileCodeIndex_;
    if (result.Imported && columns_.Code >= 0) {
      const std::string_view text = record_.Field(static_cast<std::size_t>(columns_.Code));
      // Rows of one company often follow each other, so the last code text and its result are kept
      // and the lookup is done only on a change. haveLastCode_ covers the very first row, whose
      // code could be empty and so equal the initial lastCodeText_.
      if (text != lastCodeText_ || !haveLastCode_) {
        lastCodeText_.assign(text);
        const std::string normal = NormalCode(text);
        haveLastCode_ = true;
        lastCodeValid_ = !normal.empty();
        if (lastCodeValid_) lastCode_ = table_.CodeIndex(normal);
      }
      if (!lastCodeValid_) result = TRowResult{false, TSkipCause::kBadCode, {}};
      code = lastCode_;
    }
    if (result.Imported && !table_.Add(code, quote))
      result = TRowResult{false, TSkipCause::kDuplicate, {}};
    if (!result.Imported) {
      ++summary_.Skipped[static_cast<int>(result.Cause)];
      notes_.Add(path_, line_, std::string("skipped: ") + SkipCauseText(result.Cause));
      return;
    }
    ++summary_.Imported;
    for (int i = 0; i < kFillFieldCount; ++i) {
      // A filled field does not cost the row: it stays imported, and one row can add several notes
      // here.
      if (!result.Filled[static_cast<std::size_t>(i)]) continue;
      ++summary_.Filled[static_cast<std::size_t>(i)];
      notes_.Add(path_, line_,
                 std::string("no ") + FillFieldText(static_cast<TFillField>(i)) + ", written as 0");
    }
  }

  TQuoteTable& table_;
  TImportSummary& summary_;
  TNotes& notes_;
  std::string path_;
  TCsvSplitter splitter_{','};
  char separator_ = ',';
  TCsvRecord record_;
  TColumns columns_;
  bool haveHeader_ = false;
  bool decimalComma_ = false;
  int64_t line_ = 0;
  std::string fileCode_;
  uint32_t fileCodeIndex_ = 0;
  std::string lastCodeText_;
  bool haveLastCode_ = false, lastCodeValid_ = false;
  uint32_t lastCode_ = 0;
};

bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace

int64_t TImportSummary::SkippedRows() const {
  int64_t total = 0;
  for (int64_t count : Skipped) total += count;
  return total;
}

namespace {

// "1 file", "2 files".
std::string Count(int64_t count, const std::string& noun, const std::string& plural = "") {
  // The plural is given only where adding an s is wrong: 1 gives "1 company", 2 gives "2
  // companies", and 0 files gives "0 files".
  return std::to_string(count) + " " + (count == 1 ? noun : plural.empty() ? noun + "s" : plural);
}

}  // namespace

std::vector<std::string> TImportSummary::Lines() const {
  std::vector<std::string> lines;
  lines.push_back(Count(Files, "file") + ", " + Count(Rows, "row") + ": " +
                  std::to_string(Imported) + " imported for " +
                  Count(Companies, "company", "companies") + ".");
  // The total leaves out failed days: 3 new, 1 changed and 2 failed read "4 days: 3 new, 1
  // changed, 0 unchanged, 2 not written."
  lines.push_back(Count(NewDays + ChangedDays + UnchangedDays, "day") + ": " +
                  std::to_string(NewDays) + " new, " + std::to_string(ChangedDays) + " changed, " +
                  std::to_string(UnchangedDays) + " unchanged" +
                  (FailedDays ? ", " + std::to_string(FailedDays) + " not written" : "") + ".");
  if (const int64_t skipped = SkippedRows()) {
    std::string line = Count(skipped, "row") + " skipped:";
    const char* separator = " ";
    for (int i = 0; i < kSkipCauseCount; ++i) {
      if (Skipped[static_cast<std::size_t>(i)] == 0) continue;
      line += separator + std::to_string(Skipped[static_cast<std::size_t>(i)]) + " " +
              SkipCauseText(static_cast<TSkipCause>(i));
      separator = ", ";
    }
    lines.push_back(line + ".");
  }
  std::string filled;
  for (int i = 0; i < kFillFieldCount; ++i) {
    if (Filled[static_cast<std::size_t>(i)] == 0) continue;
    filled += (filled.empty() ? "" : ", ") + std::to_string(Filled[static_cast<std::size_t>(i)]) +
              " without " + FillFieldText(static_cast<TFillField>(i));
  }
  if (!filled.empty()) lines.push_back("Written as 0: " + filled + ".");
  if (FilesRefused) lines.push_back(Count(FilesRefused, "file") + " not imported.");
  // Within this method the name means the summary's own member, not the function Cancelled above.
  if (Cancelled)
    lines.push_back(NewDays + ChangedDays + UnchangedDays + FailedDays == 0
                        ? "Cancelled before any day was written: the data directory is as it was."
                        : "Cancelled: the days written so far are kept.");
  return lines;
}

namespace {

// Cancelled before a day was written: no row became a line.
TImportSummary CancelledBeforeWriting(TImportSummary summary) {
  summary.Cancelled = true;
  summary.Imported = 0;
  return summary;
}

}  // namespace

TImportSummary ImportCsv(const TImportOptions& options, const TImportProgress& progress,
                         const std::atomic<bool>* cancel) {
  TImportSummary summary;
  TNotes notes(summary);
  const std::vector<std::string> files = ExpandInputs(options.Inputs, notes, summary);

  // Sizes are summed beforehand only to scale the progress. A file that cannot be examined adds
  // nothing here and is dealt with when it is read.
  uint64_t totalBytes = 0;
  for (const std::string& file : files) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
      totalBytes += static_cast<uint64_t>(info.st_size);
  }
  TQuoteTable table;
  TFileReader reader(table, summary, notes);
  uint64_t bytesDone = 0;
  for (const std::string& file : files) {
    if (progress) progress(totalBytes ? kReadShare * bytesDone / totalBytes : 0, file);
    const auto advanced = [&](uint64_t bytes) {
      // Files may grow after their sizes were taken, so the share is held at the total: 100 of 400
      // bytes report 0.2, and 500 of 400 report 0.8.
      bytesDone += bytes;
      if (progress && totalBytes)
        progress(kReadShare * std::min(bytesDone, totalBytes) / totalBytes, file);
    };
    if (!reader.Read(file, advanced, cancel)) break;
  }
  summary.Companies = static_cast<int>(table.CodeCount());
  // Catches both a cancelled read, which only left the loop, and a cancel that came after the last
  // chunk.
  if (Cancelled(cancel)) return CancelledBeforeWriting(summary);

  std::error_code made;
  // The error code keeps this from throwing. It is not looked at, because a directory that could
  // not be made shows up below as one that cannot be listed.
  std::filesystem::create_directories(options.OutDir, made);
  // From the listing to the last day file written, other imports into the
  // directory wait: their temporaries are not stale, their days not merged.
  const TImportLock lock(options.OutDir, cancel, options.Waiting);
  if (lock.Cancelled()) return CancelledBeforeWriting(summary);
  TDayFileDir dir(options.OutDir);
  if (!dir.Listed()) {
    summary.OutDirFailed = true;
    notes.Add(options.OutDir, 0, "the data directory cannot be made or read");
    return summary;
  }
  // The caller's choice comes first, then the extension the directory already uses, so that new
  // days match the old ones.
  summary.Extension = !options.Extension.empty() ? options.Extension
                      : !dir.Extension().empty() ? dir.Extension()
                                                 : "TXT";

  // What imports killed in the middle of a write left of day files.
  RemoveStaleTempFilesIn(options.OutDir, [](std::string_view name) {
    const std::size_t point = name.rfind('.');
    // 19970102.TXT passes, as the part before its last point is a date; for NAMES.TXT that part is
    // none, so its temporaries are left alone.
    return point != std::string_view::npos && DayFileDate(std::string(name.substr(0, point))) != 0;
  });
  const std::vector<TQuoteTable::TDay> days = table.Days();
  TDayWriteJob job{table, days, dir, options.OutDir, summary.Extension};
  job.Workers = options.Workers > 0 ? options.Workers : kDefaultWorkers;
  job.Cancel = cancel;
  job.Note = [&notes](const std::string& path, const std::string& why) { notes.Add(path, 0, why); };
  job.Progress = [&progress](double done) {
    // Writing fills the range the reading left: half the days done report 0.8 + 0.2 * 0.5 = 0.9.
    if (progress) progress(kReadShare + (1 - kReadShare) * done, std::string());
  };
  const std::vector<TDayOutcome> outcomes = WriteDays(job);
  for (std::size_t i = 0; i < days.size(); ++i) {
    // The outcomes run parallel to days, so the same index gives the date of a changed day.
    switch (outcomes[i]) {
      case TDayOutcome::kNotDone:
        break;
      case TDayOutcome::kNew:
        ++summary.NewDays;
        break;
      case TDayOutcome::kChanged:
        ++summary.ChangedDays;
        summary.ChangedDates.push_back(days[i].Date);
        break;
      case TDayOutcome::kUnchanged:
        ++summary.UnchangedDays;
        break;
      case TDayOutcome::kFailed:
        ++summary.FailedDays;
        break;
    }
  }
  // Judged by the last day and not by the flag, so a cancel that arrives when all days are written
  // does not mark the import as cancelled. This relies on WriteDays taking the days in order.
  summary.Cancelled = !outcomes.empty() && outcomes.back() == TDayOutcome::kNotDone;

  // The list is made from the codes in the table, and only after a full run. A failure here is
  // noted but leaves the day files as written.
  if (!options.NamesFile.empty() && !summary.Cancelled) {
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < table.CodeCount(); ++i)
      codes.push_back(table.Code(static_cast<uint32_t>(i)));
    std::string why;
    summary.NamesWritten = WriteNamesList(options.NamesFile, codes, options.OutDir, why);
    if (!summary.NamesWritten) {
      summary.NamesFailed = true;
      notes.Add(options.NamesFile, 0, why);
    }
  }
  // Without bytes to read or days to write the calls above may not reach 1, so the end is reported
  // here. The early returns do not report it.
  if (progress) progress(1, std::string());
  return summary;
}
